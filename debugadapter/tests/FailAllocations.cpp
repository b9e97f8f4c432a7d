// The test program's own operator new and delete, on malloc and free as
// the library's are, with the failures that FailAllocations asks for.
#include "FailAllocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The size from which allocations fail; none fail at SIZE_MAX.
std::atomic<size_t> g_failFrom{SIZE_MAX};

void* Allocate(size_t bytes) {
  if (bytes >= g_failFrom.load(std::memory_order_relaxed)) throw std::bad_alloc();
  void* p = malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void* AllocateOrNull(size_t bytes) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

FailAllocations::FailAllocations(size_t bytes) { From(bytes); }

void FailAllocations::From(size_t bytes) { g_failFrom = bytes; }

FailAllocations::~FailAllocations() { g_failFrom = SIZE_MAX; }

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
