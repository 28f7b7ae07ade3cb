// The manager window's life: the dialog object lives as long as the plug-in, the window opens
// and closes many times in between. Options that are not stored keep their values from one
// opening to the next because they live in the object, not in the window.
#include "host/listview.h"
#include "manager/dialog.h"
#include "manager/lists.h"

namespace lumivane {

SIBLDialog::SIBLDialog() : hostIsWindows(GeGetCurrentOS() == kOperatingSystemWin) {
  SetDefaultSettings(settings);
}

// The members go in the reverse order of their declaration after this: the state first, then
// the three small dialogs and the drawing areas, last the window itself.
SIBLDialog::~SIBLDialog() {
  FreePresetsAndCollections();
}

bool SIBLDialog::SetInitialValues() {
  if (!GeDialog::SetInitialValues()) return false;
  collectionCount = 0;
  editorFolder = HostFilename();
  presetCount = 0;
  currentPreset = -1;
  g_presets.Reset();
  unfilteredCount = 0;
  g_filterBackup.Reset();
  filterOn = false;

  HostContainer columns;
  columns.SetInt32(kPresetColumnName, kListColumnText);
  presetList.SetLayout(1, columns);

  LoadPreferences();
  if (collectionCount > 0) {
    // The reload clears the details first, which sets the enabling for this opening.
    ReloadPresets(true);
    if (presetCount > 0) {
      currentPreset = 0;
      ShowPresetDetails(0);
    }
  } else {
    // The layout set the enabling while the filter of the last opening was still on; with no
    // reload to set it again, the filter gadgets would go on offering only "filter off".
    ClearPresetDetails();
  }
  return true;
}

bool SIBLDialog::OnCloseRequest() {
  ReadSettingsFromGadgets();
  for (Int32 id = presetList.GetItemCount() - 1; id >= 0; --id) presetList.RemoveItem(id);
  // The store is written before the collection list is freed below.
  if (settings.saveAllOnClose) {
    SavePreferences();
  } else {
    SaveCollections();
  }
  FreePresetsAndCollections();
  return false;
}

}  // namespace lumivane
