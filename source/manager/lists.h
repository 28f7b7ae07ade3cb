// What the manager's list view and status line show.
#pragma once

#include "library/host_api.h"

namespace lumivane {

/// The list view's one column: the set's name.
constexpr Int32 kPresetColumnName = FourCC("name");

/// Status-line texts that follow the number of sets shown.
inline const String kPresetsLoaded = " preset(s) loaded";
inline const String kPresetsLoadedFiltered = " preset(s) loaded (*** note: filter is ON ***)";

}  // namespace lumivane
