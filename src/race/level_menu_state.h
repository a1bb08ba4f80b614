#pragma once
// The state a level begins in: the machine's start state while the start view is up.

#include "kit/core/state/mossbank/state.h"

namespace Mossbank::Galeway {

class LevelMenuState final : public Kit::Core::State {
  ENGINE_OBJECT(LevelMenuState, "Mossbank.Galeway.LevelMenuState", Kit::Core::State)
 protected:
  Engine::Task<> _EnableState() override;
  Engine::Task<> _DisableState() override;
};

}  // namespace Mossbank::Galeway
