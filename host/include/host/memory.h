// The host framework's allocator: raw blocks of memory, and objects built in them. An object
// that the plug-in hands over to the host (a command object) is made here, so that the host can
// destroy it and give its block back with the same allocator, whichever library made it.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

/// A block of `size` zero bytes, aligned for any type, or null when memory cannot be had
/// (fault kMemoryBlock).
void* AllocMemClear(std::size_t size);
/// Gives back a block of AllocMemClear; null is nothing.
void FreeMem(void* block);

/// Builds a `T` in a zero-filled block: members that its constructor does not set start as
/// zero. Null when the block cannot be had.
template <typename T, typename... Args>
T* NewObjClear(Args&&... args) {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the allocator aligns for max_align_t");
  void* block = AllocMemClear(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

/// Destroys an object of NewObjClear, gives its block back and clears the pointer.
template <typename T>
void DeleteObj(T*& object) {
  if (object == nullptr) return;
  T* doomed = object;
  object = nullptr;
  // Through a base pointer the block starts where the whole object does, not the base.
  void* block = doomed;
  if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(doomed);
  doomed->~T();
  FreeMem(block);
}

}  // namespace host
