#pragma once
// The newer kit's pool: clones of one template object, handed out and taken back by deactivation,
// with the older kit's contract minus templates named by address; the template must be set.

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/pool/mossbank/pool_element.h"
#include "kit/core/pool/pool_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace Mossbank::Kit::Core {

class Pool;
using PoolBase = Tellwick::Kit::Core::detail::PoolBase<Pool, InitializedBehaviour, PoolElement>;

class Pool : public PoolBase {
  ENGINE_OBJECT(Pool, "Mossbank.Kit.Core.Pool", PoolBase)
};

}  // namespace Mossbank::Kit::Core
