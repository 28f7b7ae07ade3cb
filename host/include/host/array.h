// The host framework's growable array and its memory blocks. Both can be made to fail
// (fault injection) the way a real allocation can.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "host/faults.h"

namespace host {

/// A block of `count` value-initialised (cleared) elements, or null when memory cannot be had.
template <typename T>
std::unique_ptr<T[]> NewBlock(Int64 count) {
  if (count <= 0 || faults::ShouldFail(faults::Fault::kMemoryBlock)) return nullptr;
  return std::unique_ptr<T[]>(new T[static_cast<size_t>(count)]());
}

/// Growable array; every operation that needs memory answers whether it got it.
template <typename T>
class BaseArray {
 public:
  Int32 GetCount() const { return static_cast<Int32>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  T& operator[](Int32 i) { return items_[static_cast<size_t>(i)]; }
  const T& operator[](Int32 i) const { return items_[static_cast<size_t>(i)]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  /// Appends `item`; false (and nothing appended) when the array cannot grow.
  bool Append(T item) {
    if (!CanGrow(items_.size() + 1)) return false;
    items_.push_back(std::move(item));
    return true;
  }
  /// Makes the array exactly `count` default-constructed elements long.
  bool Resize(Int32 count) {
    if (count < 0) return false;
    if (!CanGrow(static_cast<size_t>(count))) return false;
    items_.resize(static_cast<size_t>(count));
    return true;
  }
  void Erase(Int32 i) { items_.erase(items_.begin() + i); }
  /// Destroys every element and releases the storage.
  void Reset() { std::vector<T>().swap(items_); }

 private:
  bool CanGrow(size_t newCount) const {
    if (newCount <= items_.size()) return true;
    return !faults::ShouldFail(faults::Fault::kArrayGrow);
  }

  std::vector<T> items_;
};

}  // namespace host
