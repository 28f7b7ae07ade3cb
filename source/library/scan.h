// Finding sets on disk.
#pragma once

#include "library/host_api.h"

namespace lumivane {

/// The set's description file: the first entry of `setFolder`'s listing whose name has the
/// suffix "ibl", whatever its kind, walked with `browse`. Empty when there is none.
HostFilename FindDescriptionFile(BrowseFiles& browse, const HostFilename& setFolder);

}  // namespace lumivane
