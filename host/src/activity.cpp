/*
 * Counts material-preview polls and answers "running" while a budget of polls set by
 * SetMaterialPreviewsRunning lasts; any other check answers false.
 */
#include "host/activity.h"

namespace host {
namespace {

Int32 g_previewPollsLeft = 0;
Int64 g_previewPolls = 0;

}  // namespace

bool CheckIsRunning(Int32 what) {
  if (what != kCheckIsRunningMaterialPreview) return false;
  ++g_previewPolls;
  if (g_previewPollsLeft <= 0) return false;
  --g_previewPollsLeft;
  return true;
}

void SetMaterialPreviewsRunning(Int32 polls) {
  g_previewPollsLeft = polls;
  g_previewPolls = 0;
}

Int64 MaterialPreviewPolls() {
  return g_previewPolls;
}

}  // namespace host
