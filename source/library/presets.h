// One sIBL set as read from its description file, and the two process-wide lists of sets.
#pragma once

#include <memory>

#include "library/host_api.h"

namespace lumivane {

/// One numbered light section of a description file.
struct LightEntry {
  String lightname;
  Vector lightcolor;
  Float lightmulti = 0.0;
  Float lightu = 0.0;
  Float lightv = 0.0;
};

/// One numbered Lightsmith card section of a description file.
struct LightsmithEntry {
  String lsname;
  String lsfile;
  String lsmaskfile;
  Float lswidth = 0.0;
  Float lsheight = 0.0;
  Float lsareawidth = 0.0;
  Float lsareaheight = 0.0;
  Vector lscolor;
  Float lsmulti = 0.0;
  String lsobjectfile;
  String lsframefile;
  Vector lsframecolor;
  Float lsscale = 0.0;
  Int32 lsshape = 0;  // 0 square, 1 circular
};

/// One sIBL set. A default-constructed record holds the construction defaults; a copy is a
/// full copy with entry arrays of its own.
struct PresetRecord {
  PresetRecord() = default;
  PresetRecord(const PresetRecord& other);
  PresetRecord& operator=(const PresetRecord& other);
  PresetRecord(PresetRecord&&) noexcept = default;
  PresetRecord& operator=(PresetRecord&&) noexcept = default;
  ~PresetRecord() = default;

  /// Destroys the light entries and leaves the record without a light array.
  void FreeLights();
  /// Destroys the Lightsmith entries and leaves the record without a Lightsmith array.
  void FreeLightsmiths();

  HostFilename folder;
  HostFilename iblFile;
  String icofile;
  String previewfile;
  String name;
  String author;
  String location;
  String comment;
  String geolat;
  String geolong;
  String link;
  String date;
  String time;
  Float height = 1.0;
  Float north = 0.0;
  String bgfile;
  Int32 bgmap = 0;
  Float bgu = 0.0;
  Float bgv = 0.0;
  Int32 bgheight = 0;
  String evfile;
  Int32 evmap = 0;
  Float evu = 0.0;
  Float evv = 0.0;
  Int32 evheight = 0;
  Float evmulti = 1.0;
  Float evgamma = 1.0;
  String reffile;
  Int32 refmap = 0;
  Float refu = 0.0;
  Float refv = 0.0;
  Int32 refheight = 0;
  Float refmulti = 1.0;
  Float refgamma = 1.0;
  bool hasSun = true;
  Vector suncolor;
  Float sunmulti = 1.0;
  Float sunu = 0.0;
  Float sunv = 0.0;
  Int32 lightCount = 0;
  std::unique_ptr<LightEntry[]> lights;  // the first lightCount entries are the set's lights
  Int32 lightsmithCount = 0;
  std::unique_ptr<LightsmithEntry[]> lightsmiths;  // the first lightsmithCount entries
  /// Whether the description file was read into the record since it was made or last reset.
  /// A record that was not holds no set to apply, only a row to list.
  bool descriptionRead = false;
};

/// Copies `from` into `to`, entry arrays included. When memory for an array cannot be had,
/// `to` gets no entries of that kind and a count of 0, counts as not read, and the answer is
/// false.
bool CopyPresetRecord(const PresetRecord& from, PresetRecord& to);

/// Makes `list` exactly `count` default-constructed records long; false when memory is short.
bool ConstructPresetRecords(BaseArray<PresetRecord>& list, Int32 count);

/// The full list while the keyword filter is on; empty otherwise. Defined before g_presets so
/// that g_presets is torn down first at unload.
extern BaseArray<PresetRecord> g_filterBackup;
/// The sets that the manager shows and applies, indexed by its current-preset index.
extern BaseArray<PresetRecord> g_presets;

}  // namespace lumivane
