#include "kit/core/pool/pool_manager.h"

#include "kit/core/pool/pool_algorithms.h"
#include "kit/core/pool/template_address.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

Engine::Ref<PoolManager> PoolManager::instance;

PoolManager* PoolManager::Instance() { return detail::ManagerInstance(instance); }

void PoolManager::Initialization() { detail::InitializeManager<Pool>(*this, instance); }

Pool* PoolManager::GetPool(const Engine::SceneObject* original) {
  return detail::GetPool<Pool>(*this, original);
}

Pool* PoolManager::GetPool(std::string_view address) {
  for (const auto& entry : pools)
    if (Pool* pool = entry.Get();
        pool && !pool->assetAddress.empty() && SameAddress(pool->assetAddress, address))
      return pool;
  Engine::Log::Info(this, "Created pool for object {0}", AddressIdentifier(address));
  return Add(address, 0, 0);
}

Pool* PoolManager::Add(const Engine::SceneObject* original, int maxCount, int initialAmount) {
  return detail::AddPool<Pool>(*this, original, maxCount, initialAmount);
}

Pool* PoolManager::Add(std::string_view address, int maxCount, int initialAmount) {
  Pool* pool = GetSceneObject()->AddComponent<Pool>();
  if (!pool) return nullptr;
  pool->Initialize(address, initialAmount, maxCount);
  pools.emplace_back(pool);
  return pool;
}

Pool* PoolManager::Add(Pool* pool) { return detail::AddExisting(*this, pool); }

Engine::SceneObject* PoolManager::Get(const Engine::SceneObject* original, bool setActive) {
  Pool* pool = GetPool(original);
  return pool ? pool->Get(setActive, false) : nullptr;
}

Engine::SceneObject* PoolManager::Get(std::string_view address, bool setActive) {
  Pool* pool = GetPool(address);
  return pool ? pool->Get(setActive, false) : nullptr;
}

void PoolManager::Clear() { detail::ClearManager(*this); }

void PoolManager::Dispose() { detail::DisposeManager(*this); }

}  // namespace Tellwick::Kit::Core
