#include "platform/physics/physics_allocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace Engine {

namespace {

std::uint64_t gAllocations = 0;

void* CountingAlloc(std::size_t size) {
  ++gAllocations;
  return std::malloc(size);
}

// Plain free: blocks allocated before the hook was installed came from malloc too.
void CountingFree(void* p) { std::free(p); }

}  // namespace

void CountPhysicsLibraryAllocations() { btAlignedAllocSetCustom(CountingAlloc, CountingFree); }

std::uint64_t PhysicsLibraryAllocationCount() { return gAllocations; }

}  // namespace Engine
