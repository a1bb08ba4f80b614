#pragma once
// The older kit's registry of pools: the shared contract, plus pools of templates named by an asset
// address.

#include <string_view>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/pool/pool.h"
#include "kit/core/pool/pool_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core {

class PoolManager;
using PoolManagerBase = detail::PoolManagerBase<PoolManager, InitializedBehaviour, Pool>;

class PoolManager : public PoolManagerBase {
  ENGINE_OBJECT(PoolManager, "Tellwick.Kit.Core.PoolManager", PoolManagerBase)
 public:
  using Super::Add;
  using Super::Get;
  using Super::GetPool;

  // The first pool whose address names the same asset, or a new one (logged).
  Pool* GetPool(std::string_view address);
  // Always a new pool.
  Pool* Add(std::string_view address, int maxCount = 0, int initialAmount = 0);
  Engine::SceneObject* Get(std::string_view address, bool setActive = true);
  template <class T>
  T* Get(std::string_view address, bool setActive = true) {
    Pool* pool = GetPool(address);
    return pool ? pool->Get<T>(setActive, false) : nullptr;
  }
};

}  // namespace Tellwick::Kit::Core
