// What the host tells about itself: the operating system and the plug-in's folder.
#pragma once

#include "host/filename.h"

namespace host {

constexpr Int32 kOperatingSystemWin = 1;
constexpr Int32 kOperatingSystemMac = 2;
constexpr Int32 kOperatingSystemLinux = 3;

/// The operating system the host runs on (the headless host reports Linux unless told else).
Int32 GeGetCurrentOS();
void SetReportedOS(Int32 os);

/// The host's programming interface version, which a plug-in library checks before it agrees
/// to run. The headless host implements kInterfaceVersion; a test may play an older host.
constexpr Int32 kInterfaceVersion = 26100;
Int32 GetInterfaceVersion();
void SetInterfaceVersion(Int32 version);

/// The folder the plug-in was loaded from (its resources lie in "res" below it).
HostFilename GetPluginFolder();
void SetPluginFolder(const HostFilename& folder);

}  // namespace host
