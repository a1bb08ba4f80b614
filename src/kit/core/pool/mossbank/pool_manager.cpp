#include "kit/core/pool/mossbank/pool_manager.h"

#include "kit/core/pool/pool_algorithms.h"

namespace Mossbank::Kit::Core {

namespace detail = Tellwick::Kit::Core::detail;

Engine::Ref<PoolManager> PoolManager::instance;

PoolManager* PoolManager::Instance() { return detail::ManagerInstance(instance); }

void PoolManager::Initialization() { detail::InitializeManager<Pool>(*this, instance); }

Pool* PoolManager::GetPool(const Engine::SceneObject* original) {
  return detail::GetPool<Pool>(*this, original);
}

Pool* PoolManager::Add(const Engine::SceneObject* original, int maxCount, int initialAmount) {
  return detail::AddPool<Pool>(*this, original, maxCount, initialAmount);
}

Pool* PoolManager::Add(Pool* pool) { return detail::AddExisting(*this, pool); }

Engine::SceneObject* PoolManager::Get(const Engine::SceneObject* original, bool setActive) {
  Pool* pool = GetPool(original);
  return pool ? pool->Get(setActive, false) : nullptr;
}

void PoolManager::Clear() { detail::ClearManager(*this); }

void PoolManager::Dispose() { detail::DisposeManager(*this); }

}  // namespace Mossbank::Kit::Core
