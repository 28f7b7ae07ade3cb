#include "host/system.h"

namespace host {
namespace {

Int32 g_reportedOS = kOperatingSystemLinux;

HostFilename& PluginFolder() {
  static HostFilename folder;
  return folder;
}

}  // namespace

Int32 GeGetCurrentOS() {
  return g_reportedOS;
}
void SetReportedOS(Int32 os) {
  g_reportedOS = os;
}

HostFilename GetPluginFolder() {
  return PluginFolder();
}
void SetPluginFolder(const HostFilename& folder) {
  PluginFolder() = folder;
}

}  // namespace host
