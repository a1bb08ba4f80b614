#pragma once
// What the newer kit's state machine needs of a state; its steps are awaitable tasks that complete
// at once unless a state says otherwise.

#include "kit/core/state/i_state_base.h"
#include "platform/core/task.h"

namespace Mossbank::Kit::Core {

class StateMachine;

class IState : public Tellwick::Kit::Core::detail::StateInterface<StateMachine, Engine::Task<>> {
 public:
  Engine::Task<> EnableState(class StateMachine* stateMachine) override {
    return Engine::Task<>::Completed();
  }
  Engine::Task<> DisableState() override { return Engine::Task<>::Completed(); }
};

}  // namespace Mossbank::Kit::Core
