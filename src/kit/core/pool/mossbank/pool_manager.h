#pragma once
// The newer kit's registry of pools; its instance is separate from the older kit's.

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/pool_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Core {

class PoolManager;
using PoolManagerBase = Tellwick::Kit::Core::detail::PoolManagerBase<PoolManager, InitializedBehaviour, Pool>;

class PoolManager : public PoolManagerBase {
  ENGINE_OBJECT(PoolManager, "Mossbank.Kit.Core.PoolManager", PoolManagerBase)
};

}  // namespace Mossbank::Kit::Core
