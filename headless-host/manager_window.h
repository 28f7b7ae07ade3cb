// The manager window built without a person opening it: the scan command shows it, and the
// browsing tests start from it.
#pragma once

#include "host/listview.h"
#include "manager/dialog.h"
#include "manager/lists.h"

namespace headless {

/// Builds `dialog`'s layout and leaves the window as it stands after it opened with no
/// collection: no current set, and the set list with its one column of names. False when the
/// layout cannot be built.
inline bool BuildManagerWindow(lumivane::SIBLDialog& dialog) {
  using namespace lumivane;
  if (!dialog.BuildLayout()) return false;
  dialog.currentPreset = -1;
  HostContainer columns;
  columns.SetInt32(kPresetColumnName, kListColumnText);
  dialog.presetList.SetLayout(1, columns);
  return true;
}

}  // namespace headless
