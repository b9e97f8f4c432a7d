// Memory running short on demand, as an address-space limit makes it run
// short: while a FailAllocations lives, every operator new of this test
// program (also the nothrow forms) of at least a given number of bytes
// fails, on every thread. malloc and realloc are left alone: the code that
// calls them has hooks of its own.
#pragma once

#include <cstddef>

class FailAllocations {
 public:
  // From `bytes` on (1: every allocation) until the object goes.
  explicit FailAllocations(size_t bytes);
  ~FailAllocations();
  // From now on, from `bytes` on, until the object goes.
  void From(size_t bytes);

  FailAllocations(const FailAllocations&) = delete;
  FailAllocations& operator=(const FailAllocations&) = delete;
};
