#include "manager/dialog.h"

namespace lumivane {

SIBLDialog::SIBLDialog() : hostIsWindows(GeGetCurrentOS() == kOperatingSystemWin) {
  SetDefaultSettings(settings);
}

}  // namespace lumivane
