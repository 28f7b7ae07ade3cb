/*
 * Copies each key of another container in, overwriting equal keys and keeping the rest.
 */
#include "host/container.h"

namespace host {

void HostContainer::MergeFrom(const HostContainer& other) {
  for (const auto& [key, value] : other.values_) values_[key] = value;
}

}  // namespace host
