// Joining a set folder with a file name that a description file gives.
#pragma once

#include "library/host_api.h"

namespace lumivane {

/// `folder` joined with `name`, a file name read from a description file. A name that would
/// lead outside the folder (absolute, or climbing out with "..") gives the empty path, so that
/// a description file can never make the plug-in read or load files elsewhere on the disk.
/// Names of files in sub-folders of the set stay allowed.
HostFilename JoinSetFile(const HostFilename& folder, const String& name);

}  // namespace lumivane
