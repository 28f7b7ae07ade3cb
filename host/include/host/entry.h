// The entry point of a plug-in library and the three entries behind it. The host looks the
// entry point up by name and calls it; the host's glue (host/glue, compiled into every plug-in
// library) defines it and forwards to the entries that the plug-in defines.
#pragma once

#include "host/types.h"

namespace host {

/// The entry point's name in the library.
inline constexpr const char* kEntryPointName = "c4d_main";

/// What the host asks of the entry point, its first argument.
enum EntryAction : Int32 {
  /// p1 points at the host's interface version (Int32); the answer is 1 when the library works
  /// with that host, else 0.
  kEntryCheckHost = 1,
  /// p1 points at the message id (Int32), p2 is the message's data; the answer is the
  /// message entry's (1 or 0).
  kEntryMessage = 2,
  /// The start; the answer is the start entry's (1 or 0).
  kEntryStart = 3,
  /// The end, just before the library is unloaded.
  kEntryEnd = 4,
};

/// c4d_main(action, p1, p2, p3).
using EntryPoint = Int32 (*)(Int32 action, void* p1, void* p2, void* p3);

}  // namespace host

// Defined by the plug-in, called through the entry point.
/// The start: answers whether the plug-in registered what it offers.
bool StartPlugin();
/// The end: the plug-in is about to be unloaded.
void EndPlugin();
/// A message of the host with its id and data; answers the plug-in's reply.
bool HandlePluginMessage(host::Int32 id, void* data);
