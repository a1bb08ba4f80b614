#pragma once
// A state without work of its own: both steps end at once.

#include "kit/core/state/state.h"

namespace Tellwick::Kit::Core {

class EmptyState : public State {
  ENGINE_OBJECT(EmptyState, "Tellwick.Kit.Core.EmptyState", State)
 protected:
  Engine::Routine _EnableState() override;
  Engine::Routine _DisableState() override;
};

}  // namespace Tellwick::Kit::Core
