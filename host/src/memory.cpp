#include "host/memory.h"

#include <cstdlib>

#include "host/faults.h"

namespace host {

void* AllocMemClear(std::size_t size) {
  if (faults::ShouldFail(faults::Fault::kMemoryBlock)) return nullptr;
  // calloc aligns for every fundamental type and hands out zero bytes.
  return std::calloc(1, size == 0 ? 1 : size);
}

void FreeMem(void* block) {
  std::free(block);
}

}  // namespace host
