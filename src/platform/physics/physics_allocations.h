#pragma once
// The physics library's heap use. Its allocations go through a recycling allocator of ours (set up
// by the first PhysicsWorld): freed small blocks are kept per size class and handed out again, so a
// steady step allocates nothing even when bodies fall asleep or wake (the library's broadphase frees
// and re-creates tree nodes then). The count lets benchmarks and tests prove it.

#include <cstdint>

namespace Engine {

// Installs the recycling allocator if no PhysicsWorld has done so yet. Safe to call at any time and
// more than once.
void CountPhysicsLibraryAllocations();
// Heap allocations the physics library's allocator made since it was installed: new slabs of small
// blocks and every large block. Only grows.
std::uint64_t PhysicsLibraryAllocationCount();

}  // namespace Engine
