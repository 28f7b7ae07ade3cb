// The manager window. It holds the plug-in's working state; the operations that read, load
// and filter sets, build scenes and drive the window are its members, each concern in its
// own source file under sibl/.
#pragma once

#include "sibl/host_api.h"
#include "sibl/presets.h"
#include "sibl/settings.h"

namespace lumivane {

/// One collection: a folder whose immediate sub-folders are sets.
struct CollectionEntry {
  String name;
  HostFilename folder;
};

/// Size of the buffer that one description file is read into; longer files count only so far.
constexpr Int32 kIblReadLimit = 25000;

class SIBLDialog : public GeDialog {
 public:
  SIBLDialog();

  // Preset records (presets.cpp).
  /// Prepares g_presets[row] for reading a description file into it.
  static void ResetPresetBeforeRead(Int32 row);

  // Description files (reader.cpp).
  /// Reads `file` in `folder` into g_presets[row], using `buffer` of at least kIblReadLimit
  /// bytes. Answers the bytes read and parsed; 0 when nothing was.
  Int64 ReadIblFile(const HostFilename& folder, const HostFilename& file, Int32 row, char* buffer);
  static void ParseLightsmithSections(Int64 count, Int32 row, const char* buffer);
  static void ParseLightSections(Int64 count, Int32 row, const char* buffer);
  static void AssignPresetKey(const String& key, const String& value, Int32 row);
  static void AssignLightKey(const String& key, const String& value, Int32 row, Int32 entry);
  static void AssignLightsmithKey(const String& key, const String& value, Int32 row, Int32 entry);
  /// Turns the first light named "sun" into the set's sun, when the set has none.
  static void PromoteSunLight(Int32 row);
  /// "r,g,b" from 0 to 255 to a colour from 0 to 1.
  static Vector ParseColor(const String& text);

  // Options and their gadgets (settings.cpp).
  void ReadSettingsFromGadgets();
  void WriteSettingsToGadgets();
  void EnableForRenderer(Int32 renderer);

  // Working state.
  ManagerSettings settings;
  BaseArray<CollectionEntry> collections;
  Int32 selectedCollection = -1;
  Int32 collectionCount = 0;
  HostFilename editorFolder;
  Int32 presetCount = 0;
  Int32 unfilteredCount = 0;
  Int32 currentPreset = 0;
  bool hostIsWindows = false;
  bool filterOn = false;
  bool redshiftInstalled = false;
};

}  // namespace lumivane
