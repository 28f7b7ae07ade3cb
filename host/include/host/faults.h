// Fault injection: a test or a session script makes a chosen host service fail, so that every
// "the host cannot ..." path of the plug-in can be reached on purpose.
#pragma once

#include <vector>

#include "host/types.h"

namespace host::faults {

enum class Fault {
  kBaseFileAlloc,   // no BaseFile object
  kFileOpen,        // a file does not open
  kMemoryBlock,     // no memory block
  kArrayGrow,       // a BaseArray cannot grow
  kBrowseAlloc,     // no folder browse object
  kElementAlloc,    // no scene element of a given type id (the qualifier)
  kSceneLoad,       // a scene file does not load
  kSelectionAlloc,  // no list-view selection set
  kBitmapAlloc,     // no bitmap
  kPrefsStore,      // the preference storage refuses to store
  kNodeGraph,       // a node-graph operation fails (the qualifier names which)
  kParameterWrite,  // a parameter write does not take (the qualifier is the parameter id)
  kPluginRegister,  // the host refuses a plug-in's registration
  kFileWrite,       // a file written for good (a scene, a picture) is not put in place: the
                    // new file is written whole and then fails to replace the old one
};

/// From now on, calls of `fault` (with `qualifier`, where the service passes one) pass `skip`
/// times and then fail `count` times.
void Arm(Fault fault, Int32 skip = 0, Int32 count = 1, Int32 qualifier = 0);
/// Fails every call of `fault` from now until Reset.
void ArmAlways(Fault fault, Int32 qualifier = 0);
/// Disarms everything.
void Reset();

/// Called by the host's services: answers whether this call is to fail.
bool ShouldFail(Fault fault, Int32 qualifier = 0);

/// An arming still in force: the calls it lets pass before it strikes and the calls it fails.
struct Arming {
  Fault fault;
  Int32 qualifier;
  Int32 skip;
  Int32 count;
};
/// The armings in force, by fault and qualifier. One that failed every call it was armed for is
/// gone, so that a test can tell whether its fault struck.
std::vector<Arming> Armings();

}  // namespace host::faults
