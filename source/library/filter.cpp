#include "library/filter.h"

#include <utility>

#include "host/messagebox.h"
#include "library/iniread.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"

namespace lumivane {
namespace {

const String kKeywordSeparator = ",";
const String kNoMemoryToFilter =
    "Lumivane: there was not enough memory to filter the presets, so the filter stays off.";

// Removes every list row, last row id first, and every thumbnail.
void ClearViews(SIBLDialog& dialog) {
  for (Int32 id = dialog.presetList.GetItemCount() - 1; id >= 0; --id) {
    dialog.presetList.RemoveItem(id);
  }
  dialog.LayoutFlushGroup(gadget::kThumbnailGroup);
}

}  // namespace

std::unique_ptr<String[]> SplitKeywords(const String& text, Int32* count) {
  const Int32 length = text.GetLength();
  Int32 keywords = 0;
  for (Int32 pos = 0; pos < length;) {
    Int32 comma = -1;
    const bool found = text.FindFirst(kKeywordSeparator, &comma, pos);
    ++keywords;
    pos = found ? comma + 1 : length;
  }
  *count = 0;
  std::unique_ptr<String[]> result = NewBlock<String>(keywords);
  if (!result) return nullptr;
  Int32 j = 0;
  for (Int32 pos = 0; pos < length;) {
    Int32 comma = -1;
    const bool found = text.FindFirst(kKeywordSeparator, &comma, pos);
    const Int32 end = found ? comma : length;
    result[j++] = IniReader::Trim(text.SubStr(pos, end - pos)).ToLower();
    pos = found ? comma + 1 : length;
  }
  *count = keywords;
  return result;
}

bool PresetMatches(const PresetRecord& preset, const String* keywords, Int32 count, bool byName,
                   bool matchAll) {
  const String searched = (byName ? preset.name : preset.comment).ToLower();
  for (Int32 i = 0; i < count; ++i) {
    Int32 pos = -1;
    const bool occurs = searched.FindFirst(keywords[i], &pos, 0);
    if (occurs && !matchAll) return true;
    if (!occurs && matchAll) return false;
  }
  return matchAll;
}

void SIBLDialog::ApplyFilter() {
  String text;
  GetString(gadget::kFilterKeywords, text);
  if (text.IsEmpty()) {
    MessageDialog(String("Please enter one or more comma-separated keywords to search by."));
    return;
  }
  Int32 keywordCount = 0;
  const std::unique_ptr<String[]> keywords = SplitKeywords(text, &keywordCount);
  if (!keywords) {
    SiblDiagnostic("ApplyFilter: could not allocate memory for tokens.");
    return;
  }

  // Copies of the matches are made before anything changes, so that running out of memory for
  // them leaves the filter off with both lists as they were.
  BaseArray<PresetRecord> matches;
  const Int32 tested = std::min(presetCount, g_presets.GetCount());
  for (Int32 i = 0; i < tested; ++i) {
    if (!PresetMatches(g_presets[i], keywords.get(), keywordCount, settings.filterByName,
                       settings.matchAll)) {
      continue;
    }
    PresetRecord copy;
    if (!CopyPresetRecord(g_presets[i], copy) || !matches.Append(std::move(copy))) {
      MessageDialog(kNoMemoryToFilter);
      return;
    }
  }

  if (matches.IsEmpty()) {
    String message;
    if (settings.allCollections) {
      message = "No presets matching the filter string were found in the sIBL collections.";
    } else if (selectedCollection >= 0 && selectedCollection < collections.GetCount()) {
      message = String("No presets matching the filter string were found in the collection ") +
                collections[selectedCollection].name + String(".");
    } else {
      message = "No presets matching the filter string were found.";
    }
    MessageDialog(message);
    return;
  }

  filterOn = true;
  Enable(gadget::kClearFilter, true);
  Enable(gadget::kApplyFilter, false);
  Enable(gadget::kFilterKeywords, false);
  Enable(gadget::kFilterMatch, false);
  Enable(gadget::kFilterField, false);
  unfilteredCount = presetCount;
  // The full list moves to the backup whole; the shown list becomes the copies.
  g_filterBackup.Reset();
  std::swap(g_filterBackup, g_presets);
  std::swap(g_presets, matches);
  presetCount = g_presets.GetCount();
  currentPreset = 0;
  ClearViews(*this);
  ClearPresetDetails();
  FillPresetViews(presetCount, kPresetsLoadedFiltered);
  SetInt32(gadget::kTabGroup, gadget::kListsPage);
  if (presetCount > 0) {
    currentPreset = 0;
    ShowPresetDetails(0);
  }
}

void SIBLDialog::ClearFilter(bool fillViews) {
  filterOn = false;
  Enable(gadget::kClearFilter, false);
  Enable(gadget::kApplyFilter, true);
  Enable(gadget::kFilterKeywords, true);
  // The full list comes back whole from the backup, which is left empty. A filter that found
  // matches always has a backup; without one, the sets were loaded again since the filter went
  // on, and those shown are the full list of what is loaded now.
  if (!g_filterBackup.IsEmpty()) {
    g_presets.Reset();
    std::swap(g_presets, g_filterBackup);
    g_filterBackup.Reset();
    presetCount = std::min(unfilteredCount, g_presets.GetCount());
  }
  unfilteredCount = 0;
  currentPreset = 0;
  ClearViews(*this);
  ClearPresetDetails();
  if (fillViews) FillPresetViews(presetCount, kPresetsLoaded);
  SetInt32(gadget::kTabGroup, gadget::kListsPage);
  if (presetCount > 0) {
    currentPreset = 0;
    ShowPresetDetails(0);
  }
}

void SIBLDialog::DropFilterBackup() {
  g_filterBackup.Reset();
  unfilteredCount = 0;
}

void SIBLDialog::Refilter() {
  if (!filterOn) {
    ReloadPresets(true);
    return;
  }
  ClearFilter(false);
  ReloadPresets(false);
  ApplyFilter();
  // When the keywords no longer match, the new sets are shown unfiltered rather than an empty
  // list under a filter that is off.
  if (!filterOn && presetCount > 0) FillPresetViews(presetCount, kPresetsLoaded);
}

}  // namespace lumivane
