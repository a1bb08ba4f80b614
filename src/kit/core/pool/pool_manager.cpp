/*
 * Adds address-keyed pools to the registry, in the same list as the others; a lookup that finds
 * none creates an unlimited, empty pool.
 */
#include "kit/core/pool/pool_manager.h"

#include "kit/core/pool/template_address.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

Pool* PoolManager::GetPool(std::string_view address) {
  for (const auto& entry : pools)
    if (Pool* pool = entry.Get();
        pool && !pool->assetAddress.empty() && SameAddress(pool->assetAddress, address))
      return pool;
  Engine::Log::Info(this, "Created pool for object {0}", AddressIdentifier(address));
  return Add(address, 0, 0);
}

// Does no lookup, so adding one address twice leaves two pools, and GetPool keeps returning the
// earlier.
Pool* PoolManager::Add(std::string_view address, int maxCount, int initialAmount) {
  Pool* pool = GetSceneObject()->AddComponent<Pool>();
  if (!pool) return nullptr;
  // Initialize takes the starting amount before the maximum, the reverse of Add.
  pool->Initialize(address, initialAmount, maxCount);
  pools.emplace_back(pool);
  return pool;
}

Engine::SceneObject* PoolManager::Get(std::string_view address, bool setActive) {
  Pool* pool = GetPool(address);
  return pool ? pool->Get(setActive, false) : nullptr;
}

}  // namespace Tellwick::Kit::Core
