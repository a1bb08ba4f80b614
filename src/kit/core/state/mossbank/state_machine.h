#pragma once
// Switches between exclusive states that live on the machine's child objects. A transition fully
// disables the old state, activates the new one, awaits its enable step and then raises
// onStateChanged. Transitions are awaitable tasks resuming on the main thread; two requests in a row
// interleave at their awaits, except that a request for the target another request is already
// heading to is dropped ("State already pending.").

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/state/mossbank/state.h"
#include "kit/core/state/state_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace Mossbank::Kit::Core {

using StateMachineBase =
    Tellwick::Kit::Core::detail::StateMachineBase<StateMachine, InitializedBehaviour, State>;

class StateMachine : public StateMachineBase {
  ENGINE_OBJECT(StateMachine, "Mossbank.Kit.Core.StateMachine", StateMachineBase)
 public:
  using StateMachineBase::SetState;
  void SetState(Core::State* state) override;

 protected:
  void StartInitializing(Core::State& state) override;

 private:
  Engine::Task<> Transition(Engine::Ref<Core::State> requested);
};

}  // namespace Mossbank::Kit::Core
