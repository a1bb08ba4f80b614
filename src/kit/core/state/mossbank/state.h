#pragma once
// One exclusive state of a StateMachine, a component on a child object of the machine. Subclasses
// supply the awaitable steps (_EnableState, _DisableState, and optionally _InitializeState,
// _ClearState) and, for automatic transitions, CanEnter and CanExit.

#include "kit/core/state/mossbank/i_state.h"
#include "kit/core/state/state_base.h"
#include "platform/core/fields.h"
#include "platform/core/task.h"

namespace Mossbank::Kit::Core {

// State::StateMode; declared here so its names are known before State declares its fields.
enum class StateMode : int { Active = 0, Passive = 1 };

}  // namespace Mossbank::Kit::Core

ENGINE_ENUM(Mossbank::Kit::Core::StateMode, {"Active", 0}, {"Passive", 1})

namespace Mossbank::Kit::Core {

class State;
using StateBase = Tellwick::Kit::Core::detail::StateBase<State, StateMachine, IState, StateMode>;

class State : public StateBase {
  ENGINE_OBJECT(State, "Mossbank.Kit.Core.State", StateBase)
 public:
  // Runs the enable step: completes once the state is enabled.
  Engine::Task<> EnableState(class StateMachine* stateMachine) final;
  // Runs the disable step: completes once the state is disabled. A second call without an enable in
  // between only warns.
  Engine::Task<> DisableState() final;
  Engine::Task<> InitializeState();
  // Runs _ClearState, then destroys the state's object.
  Engine::Task<> ClearState();

 protected:
  virtual Engine::Task<> _InitializeState() { return Engine::Task<>::Completed(); }
  virtual Engine::Task<> _EnableState() = 0;
  virtual Engine::Task<> _DisableState() = 0;
  virtual Engine::Task<> _ClearState() { return Engine::Task<>::Completed(); }

 private:
  friend class StateMachine;

  Engine::Task<> enableHandle;
  Engine::Task<> disableHandle;
  // The initialization the machine started when it collected this state; the first enable waits
  // for it instead of running a second one.
  Engine::Task<> initializeHandle;
};

}  // namespace Mossbank::Kit::Core
