/*
 * Defines the two process-wide preset lists and the copying rules of PresetRecord. Copy
 * construction and copy assignment both go through CopyPresetRecord, which copies every field and
 * gives the copy its own light and Lightsmith arrays, falling back to empty arrays and an unread
 * record when memory runs short. ResetPresetBeforeRead clears a listed row's description fields
 * before its file is read again.
 */
#include "library/presets.h"

#include <algorithm>

#include "manager/dialog.h"

namespace lumivane {

// Objects in one file are destroyed in reverse order of definition, so g_presets goes before
// g_filterBackup.
BaseArray<PresetRecord> g_filterBackup;
BaseArray<PresetRecord> g_presets;

namespace {

// A new array holding copies of the first `count` entries of `from`; null for no entries or
// when memory cannot be had.
template <typename Entry>
std::unique_ptr<Entry[]> CopyEntries(const Entry* from, Int32 count) {
  // A null answer also comes from a failed NewBlock; callers tell the cases apart by the count
  // they asked for.
  if (from == nullptr || count <= 0) return nullptr;
  auto copy = NewBlock<Entry>(count);
  if (copy) std::copy(from, from + count, copy.get());
  return copy;
}

}  // namespace

PresetRecord::PresetRecord(const PresetRecord& other) {
  // Members start at their defaults and then take every value of other.
  CopyPresetRecord(other, *this);
}

PresetRecord& PresetRecord::operator=(const PresetRecord& other) {
  if (this != &other) CopyPresetRecord(other, *this);
  return *this;
}

void PresetRecord::FreeLights() {
  lights.reset();
}

void PresetRecord::FreeLightsmiths() {
  lightsmiths.reset();
}

bool CopyPresetRecord(const PresetRecord& from, PresetRecord& to) {
  to.folder = from.folder;
  to.iblFile = from.iblFile;
  to.icofile = from.icofile;
  to.previewfile = from.previewfile;
  to.name = from.name;
  to.author = from.author;
  to.location = from.location;
  to.comment = from.comment;
  to.geolat = from.geolat;
  to.geolong = from.geolong;
  to.link = from.link;
  to.date = from.date;
  to.time = from.time;
  to.height = from.height;
  to.north = from.north;
  to.bgfile = from.bgfile;
  to.bgmap = from.bgmap;
  to.bgu = from.bgu;
  to.bgv = from.bgv;
  to.bgheight = from.bgheight;
  to.evfile = from.evfile;
  to.evmap = from.evmap;
  to.evu = from.evu;
  to.evv = from.evv;
  to.evheight = from.evheight;
  to.evmulti = from.evmulti;
  to.evgamma = from.evgamma;
  to.reffile = from.reffile;
  to.refmap = from.refmap;
  to.refu = from.refu;
  to.refv = from.refv;
  to.refheight = from.refheight;
  to.refmulti = from.refmulti;
  to.refgamma = from.refgamma;
  to.hasSun = from.hasSun;
  to.suncolor = from.suncolor;
  to.sunmulti = from.sunmulti;
  to.sunu = from.sunu;
  to.sunv = from.sunv;

  // A count never claims entries that the copy's array does not hold.
  bool whole = true;
  to.lights = CopyEntries(from.lights.get(), from.lightCount);
  // E.g. a lightCount of 3 with a failed allocation leaves lights null, lightCount 0 and whole
  // false; a count of 0 with no array keeps whole true.
  to.lightCount = to.lights ? from.lightCount : 0;
  whole = whole && (to.lights || from.lightCount <= 0);
  to.lightsmiths = CopyEntries(from.lightsmiths.get(), from.lightsmithCount);
  to.lightsmithCount = to.lightsmiths ? from.lightsmithCount : 0;
  whole = whole && (to.lightsmiths || from.lightsmithCount <= 0);
  // A copy without the lights or cards of its set would build a different set.
  to.descriptionRead = from.descriptionRead && whole;
  return whole;
}

bool ConstructPresetRecords(BaseArray<PresetRecord>& list, Int32 count) {
  // Emptying the list first means no old record survives the resize.
  list.Reset();
  return list.Resize(count);
}

}  // namespace lumivane

namespace lumivane {

// Clears the fields a description read fills, so a key missing from the file leaves its default
// rather than the previous read's value; the sun goes back to off with a white colour and a
// multiplier of 1, and the row counts as unread.
void SIBLDialog::ResetPresetBeforeRead(Int32 row) {
  PresetRecord& preset = g_presets[row];
  preset.bgfile = String();
  preset.evfile = String();
  preset.reffile = String();
  preset.date = String();
  preset.time = String();
  preset.geolat = String();
  preset.geolong = String();
  preset.hasSun = false;
  preset.suncolor = Vector{1.0, 1.0, 1.0};
  preset.sunmulti = 1.0;
  preset.lightCount = 0;
  preset.FreeLights();
  preset.descriptionRead = false;
}

}  // namespace lumivane
