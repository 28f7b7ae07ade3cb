// The host's glue in a plug-in library: the entry point that the host looks up by name. It
// accepts only hosts from interface version 26100 on and hands the host's calls to the
// plug-in's start, end and message entries.
#include "host/entry.h"

namespace {

constexpr host::Int32 kRequiredInterfaceVersion = 26100;

}  // namespace

extern "C" __attribute__((visibility("default"))) host::Int32 c4d_main(host::Int32 action, void* p1,
                                                                       void* p2, void*) {
  switch (action) {
    case host::kEntryCheckHost:
      return p1 != nullptr && *static_cast<const host::Int32*>(p1) >= kRequiredInterfaceVersion;
    case host::kEntryMessage:
      return p1 != nullptr && HandlePluginMessage(*static_cast<const host::Int32*>(p1), p2);
    case host::kEntryStart:
      return StartPlugin();
    case host::kEntryEnd:
      EndPlugin();
      return 1;
    default:
      return 0;
  }
}
