#include "host/faults.h"

#include <limits>
#include <map>
#include <utility>

namespace host::faults {
namespace {

struct Arming {
  Int32 skip = 0;
  Int32 count = 0;
};

std::map<std::pair<Fault, Int32>, Arming>& Armed() {
  static std::map<std::pair<Fault, Int32>, Arming> armed;
  return armed;
}

}  // namespace

void Arm(Fault fault, Int32 skip, Int32 count, Int32 qualifier) {
  Armed()[{fault, qualifier}] = Arming{skip, count};
}

void ArmAlways(Fault fault, Int32 qualifier) {
  Arm(fault, 0, std::numeric_limits<Int32>::max(), qualifier);
}

void Reset() {
  Armed().clear();
}

bool ShouldFail(Fault fault, Int32 qualifier) {
  auto& armed = Armed();
  if (armed.empty()) return false;
  const auto it = armed.find({fault, qualifier});
  if (it == armed.end()) return false;
  Arming& arming = it->second;
  if (arming.skip > 0) {
    --arming.skip;
    return false;
  }
  // An arming with nothing (left) to fail is spent.
  if (arming.count <= 0) {
    armed.erase(it);
    return false;
  }
  if (arming.count != std::numeric_limits<Int32>::max()) --arming.count;
  if (arming.count == 0) armed.erase(it);
  return true;
}

}  // namespace host::faults
