#pragma once
// The scene-wide registry of pools: finds or creates the pool for a template (or an asset address)
// and hands out its clones. Created on demand as "POOL MANAGER" when the scenes hold none.

#include <string>
#include <string_view>
#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/pool/pool.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core {

class PoolManager : public InitializedBehaviour {
  ENGINE_OBJECT(PoolManager, "Tellwick.Kit.Core.PoolManager", InitializedBehaviour)
 public:
  static constexpr int kExecutionOrder = -100;

  // Makes this manager the instance when it initializes.
  bool initializeAsActive = true;
  std::string key;
  std::vector<Engine::Ref<Pool>> pools;

  static void DeclareFields(Engine::Fields<PoolManager>& f) {
    f.Add("initializeAsActive", &PoolManager::initializeAsActive);
    f.Add("key", &PoolManager::key);
    f.Add("pools", &PoolManager::pools);
  }

  // The registry in use: the instance, else a loaded manager, else a new "POOL MANAGER".
  static PoolManager* Instance();
  std::vector<Engine::Ref<Pool>>& Pools() { return pools; }

  // The first pool of this template, or a new one (logged).
  Pool* GetPool(const Engine::SceneObject* original);
  // The first pool whose address names the same asset, or a new one (logged).
  Pool* GetPool(std::string_view address);

  // Null for a missing template. An existing pool of the template takes maxCount and is filled.
  Pool* Add(const Engine::SceneObject* original, int maxCount = 0, int initialAmount = 0);
  // Always a new pool.
  Pool* Add(std::string_view address, int maxCount = 0, int initialAmount = 0);
  // Appended once.
  Pool* Add(Pool* pool);

  // All hand out through the template's pool without recycling.
  Engine::SceneObject* Get(const Engine::SceneObject* original, bool setActive = true);
  Engine::SceneObject* Get(std::string_view address, bool setActive = true);
  template <class T>
  T* Get(const Engine::SceneObject* original, bool setActive = true) {
    Pool* pool = GetPool(original);
    return pool ? pool->Get<T>(setActive, false) : nullptr;
  }
  template <class T>
  std::vector<T*> Get(const Engine::SceneObject* original, int amount, bool setActive = true) {
    Pool* pool = GetPool(original);
    return pool ? pool->Get<T>(amount, setActive, false) : std::vector<T*>{};
  }
  template <class T>
  T* Get(std::string_view address, bool setActive = true) {
    Pool* pool = GetPool(address);
    return pool ? pool->Get<T>(setActive, false) : nullptr;
  }
  // Clears and destroys every pool.
  void Clear();
  // Disposes every pool, then destroys this manager.
  void Dispose();

 protected:
  void Initialization() override;

 private:
  static Engine::Ref<PoolManager> instance;
};

}  // namespace Tellwick::Kit::Core
