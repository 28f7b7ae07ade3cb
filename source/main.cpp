// The plug-in's start, end and message entries, which the host calls through its glue.
#include "host/console.h"
#include "host/entry.h"
#include "host/resource.h"
#include "host/system.h"
#include "manager/command.h"

namespace {

constexpr host::Int32 kMessageHello = 0;
constexpr host::Int32 kMessageLoadResources = 1;

}  // namespace

bool StartPlugin() {
  // The blank lines set the plug-in's report apart from the other plug-ins' in the console.
  host::ConsoleLine(" ");
  const bool registered = lumivane::RegisterLumiVane();
  host::ConsoleLine(registered ? "Lumivane successfully loaded." : "Failed to register Lumivane");
  host::ConsoleLine(" ");
  return registered;
}

void EndPlugin() {}

bool HandlePluginMessage(host::Int32 id, void*) {
  switch (id) {
    case kMessageHello:
      return true;
    case kMessageLoadResources:
      return host::g_resource.Init(host::GetPluginFolder());
    default:
      return false;
  }
}
