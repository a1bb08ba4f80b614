#pragma once
// Heap allocations made through operator new in this executable since it started.

#include <cstdint>

std::uint64_t HeapAllocationCount();
