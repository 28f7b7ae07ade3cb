/*
 * Holds the values the host reports to the plug-in (operating system, interface version and
 * plug-in folder) as process-wide state, each with a getter and a setter. The values start as
 * Linux, `kInterfaceVersion` and a default folder.
 */
#include "host/system.h"

namespace host {
namespace {

Int32 g_reportedOS = kOperatingSystemLinux;
Int32 g_interfaceVersion = kInterfaceVersion;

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

Int32 GetInterfaceVersion() {
  return g_interfaceVersion;
}
void SetInterfaceVersion(Int32 version) {
  g_interfaceVersion = version;
}

HostFilename GetPluginFolder() {
  return PluginFolder();
}
void SetPluginFolder(const HostFilename& folder) {
  PluginFolder() = folder;
}

}  // namespace host
