/*
 * Fills the preset list view and the thumbnail group from g_presets, and empties them again.
 * FillPresetViews writes one list row and one bitmap button per set, sets the status line to the
 * count plus a suffix from lists.h, and selects the first row. ClearPresetList removes the rows,
 * flushes the thumbnail group and resets the preset state. FreePresetsAndCollections resets only
 * the stored state and touches no gadget, so it can run after the window has closed or from the
 * destructor.
 */
#include <algorithm>

#include "library/paths.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"

namespace lumivane {
namespace {

constexpr Int32 kThumbnailBorder = 4;
constexpr Int32 kThumbnailSize = 48;
constexpr Int32 kThumbnailLayoutFlags = 0;

}  // namespace

void SIBLDialog::FillPresetViews(Int32 count, const String& suffix) {
  HostContainer thumbnailSettings;
  thumbnailSettings.SetInt32(kBitmapButtonBorder, kThumbnailBorder);
  thumbnailSettings.SetBool(kBitmapButtonButton, true);

  // Capped by the records held: a count of 12 with 10 records gives 10 rows and buttons, but the
  // status line still says 12.
  const Int32 shown = std::min(count, g_presets.GetCount());
  for (Int32 i = 0; i < shown; ++i) {
    const PresetRecord& preset = g_presets[i];
    HostContainer row;
    row.SetString(kPresetColumnName, preset.name);
    presetList.SetItem(i, row);

    thumbnailSettings.SetString(kBitmapButtonTooltip, preset.name);
    // Set 3, for example, gets button 5003.
    const Int32 id = gadget::kFirstThumbnail + i;
    AddCustomGui(id, kCustomGuiBitmapButton, String(), kThumbnailLayoutFlags, kThumbnailSize,
                 kThumbnailSize, thumbnailSettings);
    if (auto* button = FindCustomGui<BitmapButtonCustomGui>(id)) {
      const HostFilename thumbnail = JoinSetFile(preset.folder, preset.icofile);
      // When the thumbnail path is empty or no file exists there, the button stays blank but still
      // shows its tooltip.
      if (!thumbnail.IsEmpty() && GeFExist(thumbnail)) button->SetImage(thumbnail, false);
    }
  }

  HostContainer status(kStatusMessage);
  status.SetString(kStatusMessageText, String::FromInt(count) + suffix);
  SendMessage(gadget::kStatusLine, status);
  LayoutChanged(gadget::kThumbnailGroup);

  if (presetList.GetItemCount() > 0) {
    // Without a selection set the list keeps no selection and is not told to redraw.
    std::unique_ptr<BaseSelect> selection = BaseSelect::Alloc();
    if (selection) {
      selection->DeselectAll();
      selection->Select(0);
      presetList.SetSelection(*selection);
      presetList.DataChanged();
    }
  } else {
    presetList.DataChanged();
  }
}

void SIBLDialog::ClearPresetList() {
  for (Int32 id = presetList.GetItemCount() - 1; id >= 0; --id) presetList.RemoveItem(id);
  g_presets.Reset();
  presetCount = 0;
  currentPreset = -1;
  LayoutFlushGroup(gadget::kThumbnailGroup);
  ClearPresetDetails();
}

void SIBLDialog::FreePresetsAndCollections() {
  g_presets.Reset();
  presetCount = 0;
  currentPreset = -1;
  unfilteredCount = 0;
  g_filterBackup.Reset();
  collections.Reset();
}

}  // namespace lumivane
