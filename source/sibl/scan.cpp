/*
 * Lists a set folder and answers the first entry CheckSuffix matches to "ibl", or an empty name
 * when none does.
 */
#include "sibl/scan.h"

namespace lumivane {

namespace {
const String kIblSuffix = "ibl";
}  // namespace

HostFilename FindDescriptionFile(BrowseFiles& browse, const HostFilename& setFolder) {
  browse.Init(setFolder, 0);
  while (browse.GetNext()) {
    const HostFilename entry = browse.GetFilename();
    if (entry.CheckSuffix(kIblSuffix)) return entry;
  }
  return HostFilename();
}

}  // namespace lumivane
