#pragma once
// The older kit's machine of exclusive states on its child objects. A transition fully disables the
// old state, activates the new one, waits for its enable step and then raises onStateChanged. Each
// transition is a routine on the machine: it stops when the machine's object is switched off or
// destroyed. Two requests in a row interleave, except that a request for the target another
// request is already heading to is dropped ("State already pending.").

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/state/state.h"
#include "kit/core/state/state_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

using StateMachineBase = detail::StateMachineBase<StateMachine, InitializedBehaviour, State>;

class StateMachine : public StateMachineBase {
  ENGINE_OBJECT(StateMachine, "Tellwick.Kit.Core.StateMachine", StateMachineBase)
 public:
  using StateMachineBase::SetState;
  // Needs the machine's object to be active, like every routine.
  void SetState(Core::State* state) override;

 protected:
  // Each set-up is a routine of its own on this machine; while the machine's object is inactive
  // none can start, and the first enable runs it instead.
  void StartInitializing(Core::State& state) override;
  // On an object that is being switched off or destroyed no routine can run.
  bool CanTransitionWhenDisabled() const override;

 private:
  Engine::Routine Transition(Engine::Ref<Core::State> requested);
};

}  // namespace Tellwick::Kit::Core
