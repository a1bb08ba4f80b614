#pragma once
// Counting of the physics library's own heap allocations (its allocator bypasses operator new), so
// benchmarks and tests can prove that a steady step or query allocates nothing.

#include <cstdint>

namespace Engine {

// Routes the physics library's allocations through a counter from now on. Safe to call at any time
// and more than once; the counter only grows.
void CountPhysicsLibraryAllocations();
// Allocations made by the physics library since CountPhysicsLibraryAllocations was first called.
std::uint64_t PhysicsLibraryAllocationCount();

}  // namespace Engine
