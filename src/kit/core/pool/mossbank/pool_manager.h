#pragma once
// The newer kit's registry of pools: finds or creates the pool for a template and hands out its
// clones. Created on demand as "POOL MANAGER" when the scenes hold none. Its instance is separate
// from the older kit's.

#include <string>
#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/pool/mossbank/pool.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Core {

class PoolManager : public InitializedBehaviour {
  ENGINE_OBJECT(PoolManager, "Mossbank.Kit.Core.PoolManager", InitializedBehaviour)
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
  // Null for a missing template. An existing pool of the template takes maxCount and is filled.
  Pool* Add(const Engine::SceneObject* original, int maxCount = 0, int initialAmount = 0);
  // Appended once.
  Pool* Add(Pool* pool);

  // All hand out through the template's pool without recycling.
  Engine::SceneObject* Get(const Engine::SceneObject* original, bool setActive = true);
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

  // Clears and destroys every pool.
  void Clear();
  // Disposes every pool, then destroys this manager.
  void Dispose();

 protected:
  void Initialization() override;

 private:
  static Engine::Ref<PoolManager> instance;
};

}  // namespace Mossbank::Kit::Core
