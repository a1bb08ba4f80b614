/*
 * Serves the physics library's allocations from per-size free lists cut out of 64 KiB slabs, and
 * passes requests above 2048 bytes on to malloc. A freed address is looked up in the sorted slab
 * ranges, which give its size class, so blocks need no header. One mutex guards the lists, the
 * slab table and the counter. Handing out a recycled block leaves the counter unchanged; only a
 * new slab or a large block raises it.
 */
#include "platform/physics/physics_allocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace Engine {

namespace {

// Multiples of 16, so every block keeps malloc's alignment; the library aligns further itself.
constexpr std::array<std::size_t, 12> kBlockSizes{32, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};
constexpr std::size_t kSlabBytes = 64 * 1024;

// Lives in the first bytes of the free block itself, so the lists need no memory of their own; the
// link is lost once the block is handed out.
struct FreeBlock {
  FreeBlock* next;
};

struct Slab {
  std::uintptr_t begin;
  std::uintptr_t end;
  std::size_t sizeClass;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kBlockSizes.size()> free{};
  std::vector<Slab> slabs;  // sorted by begin; slabs are never given back
  std::uint64_t heapAllocations = 0;
  bool installed = false;
};

// Never destroyed: the library may free blocks while other statics are torn down.
Pool& GetPool() {
  static Pool* pool = new Pool;
  return *pool;
}

bool NewSlab(Pool& pool, std::size_t sizeClass) {
  auto* memory = static_cast<unsigned char*>(std::malloc(kSlabBytes));
  if (!memory) return false;
  ++pool.heapAllocations;
  const std::size_t block = kBlockSizes[sizeClass];
  const std::size_t count = kSlabBytes / block;
  // Pushing from the last block down leaves the lowest address at the head. The 96-byte class gets
  // 682 blocks and leaves 64 bytes of the slab unused.
  for (std::size_t i = count; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(memory + i * block);
    b->next = pool.free[sizeClass];
    pool.free[sizeClass] = b;
  }
  const Slab slab{reinterpret_cast<std::uintptr_t>(memory),
                  reinterpret_cast<std::uintptr_t>(memory) + kSlabBytes, sizeClass};
  pool.slabs.insert(std::upper_bound(pool.slabs.begin(), pool.slabs.end(), slab,
                                     [](const Slab& x, const Slab& y) { return x.begin < y.begin; }),
                    slab);
  return true;
}

void* PoolAlloc(std::size_t size) {
  Pool& pool = GetPool();
  // Smallest class that fits: 100 bytes gets a 128-byte block, 2049 finds none.
  const auto it = std::lower_bound(kBlockSizes.begin(), kBlockSizes.end(), size);
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (it == kBlockSizes.end()) {
    ++pool.heapAllocations;
    return std::malloc(size);
  }
  const auto sizeClass = static_cast<std::size_t>(it - kBlockSizes.begin());
  if (!pool.free[sizeClass] && !NewSlab(pool, sizeClass)) return nullptr;
  FreeBlock* b = pool.free[sizeClass];
  pool.free[sizeClass] = b->next;
  return b;
}

// Large blocks, and blocks the library got from plain malloc before we were installed, are not in
// any slab: they go back to free.
void PoolFree(void* p) {
  if (!p) return;
  Pool& pool = GetPool();
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  std::lock_guard<std::mutex> lock(pool.mutex);
  // Finds the first slab that begins after the address, so only the one before it can hold the
  // block; comparing with its end rejects addresses in the gaps.
  auto it = std::upper_bound(pool.slabs.begin(), pool.slabs.end(), address,
                             [](std::uintptr_t a, const Slab& s) { return a < s.begin; });
  if (it != pool.slabs.begin() && address < (it - 1)->end) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pool.free[(it - 1)->sizeClass];
    pool.free[(it - 1)->sizeClass] = b;
    return;
  }
  std::free(p);
}

}  // namespace

void CountPhysicsLibraryAllocations() {
  Pool& pool = GetPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (pool.installed) return;
  pool.installed = true;
  // Room for 256 slabs (16 MiB) before the table must grow.
  pool.slabs.reserve(256);
  btAlignedAllocSetCustom(PoolAlloc, PoolFree);
}

std::uint64_t PhysicsLibraryAllocationCount() {
  Pool& pool = GetPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.heapAllocations;
}

}  // namespace Engine
