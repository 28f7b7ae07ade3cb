/*
 * Keeps a process-wide table of armed faults keyed by fault and qualifier. Tests arm entries with
 * Arm or ArmAlways; code that can fail asks ShouldFail at each such point. Each arming lets `skip`
 * calls pass, then fails the next `count` calls, then removes itself; ArmAlways never runs out.
 * Reset empties the table, and Armings reports what is left.
 */
#include "host/faults.h"

#include <limits>
#include <map>
#include <utility>

namespace host::faults {
namespace {

struct Left {
  Int32 skip = 0;
  Int32 count = 0;
};

std::map<std::pair<Fault, Int32>, Left>& Armed() {
  static std::map<std::pair<Fault, Int32>, Left> armed;
  return armed;
}

}  // namespace

void Arm(Fault fault, Int32 skip, Int32 count, Int32 qualifier) {
  Armed()[{fault, qualifier}] = Left{skip, count};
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
  Left& arming = it->second;
  // Arm(f, 2, 1, q): calls 1 and 2 return false, call 3 returns true and erases the entry, and
  // call 4 finds nothing.
  if (arming.skip > 0) {
    --arming.skip;
    return false;
  }
  // An arming with nothing (left) to fail is spent.
  if (arming.count <= 0) {
    armed.erase(it);
    return false;
  }
  // The maximum count stands for "always" and is never decremented.
  if (arming.count != std::numeric_limits<Int32>::max()) --arming.count;
  if (arming.count == 0) armed.erase(it);
  return true;
}

std::vector<Arming> Armings() {
  std::vector<Arming> armings;
  for (const auto& [key, left] : Armed()) {
    armings.push_back({key.first, key.second, left.skip, left.count});
  }
  return armings;
}

}  // namespace host::faults
