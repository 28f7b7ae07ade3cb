// The host's activity check (CHECKISRUNNING): whether some work of the host is under way.
#pragma once

#include "host/types.h"

namespace host {

/// CHECKISRUNNING MATERIALPREVIEWRUNNING: material previews are being rendered.
constexpr Int32 kCheckIsRunningMaterialPreview = 5;

/// Whether the host is busy with `what` right now. The headless host renders no previews: it
/// answers false unless a test or session made it report them running.
bool CheckIsRunning(Int32 what);

/// Makes the next `polls` asks for running material previews answer true, the ones after
/// them false again (0: false from now on).
void SetMaterialPreviewsRunning(Int32 polls);
/// How often running material previews were asked for since the last SetMaterialPreviewsRunning.
Int64 MaterialPreviewPolls();

}  // namespace host
