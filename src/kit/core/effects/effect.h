#pragma once
// The base of effects whose play and undo are routines the caller runs on its own scheduler; the base
// routines end at once.

#include "kit/core/init/initialized_behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

class Effect : public InitializedBehaviour {
  ENGINE_OBJECT(Effect, "Tellwick.Kit.Core.Effect", InitializedBehaviour)
 public:
  static void DeclareFields(Engine::Fields<Effect>&) {}

  virtual Engine::Routine _PlayEffect();
  virtual Engine::Routine Undo();

 protected:
  void Initialization() override {}
};

}  // namespace Tellwick::Kit::Core
