#pragma once
// Added to the root of every pooled clone: which pool made it, when it was last handed out, and
// whether it is in use. Disabling the clone's object makes it free again.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Mossbank::Kit::Core {

class Pool;

class PoolElement : public Engine::Behaviour {
  ENGINE_OBJECT(PoolElement, "Mossbank.Kit.Core.PoolElement", Engine::Behaviour)
 public:
  Engine::Ref<Pool> pool;
  // Game time of the last hand-out, seconds.
  float lastRequestTime = 0.0f;
  // From hand-out until the clone's object is disabled or returned.
  bool reserved = false;

  static void DeclareFields(Engine::Fields<PoolElement>& f);

  void OnDisabled() override;
};

}  // namespace Mossbank::Kit::Core
