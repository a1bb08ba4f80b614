#pragma once
// One exclusive state of the older kit's StateMachine, a component on a child object of the machine.
// Its steps are routines started on the machine (on the state itself when it has no machine), so
// they keep running while the state's own object is switched off and stop with the machine's object.
// A step counts as finished once its routine no longer runs.

#include <cstdint>

#include "kit/core/state/i_state.h"
#include "kit/core/state/state_base.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

// State::StateMode; declared here so its names are known before State declares its fields.
enum class StateMode : int { Active = 0, Passive = 1 };

}  // namespace Tellwick::Kit::Core

ENGINE_ENUM(Tellwick::Kit::Core::StateMode, {"Active", 0}, {"Passive", 1})

namespace Tellwick::Kit::Core {

class State;
using StateBase = detail::StateBase<State, StateMachine, IState, StateMode>;

class State : public StateBase {
  ENGINE_OBJECT(State, "Tellwick.Kit.Core.State", StateBase)
 public:
  // The enable flow; ends once the state is enabled.
  Engine::Routine EnableState(class StateMachine* stateMachine) final;
  // The disable flow; ends once the state is disabled. _DisableState starts at once, also while an
  // enable flow still runs, and the flow ends when both have.
  Engine::Routine DisableState() final;
  Engine::Routine InitializeState();
  // Runs _ClearState, then destroys the state's object.
  Engine::Routine ClearState();

 protected:
  virtual Engine::Routine _InitializeState();
  virtual Engine::Routine _EnableState() = 0;
  virtual Engine::Routine _DisableState() = 0;
  virtual Engine::Routine _ClearState();

 private:
  friend class StateMachine;
  class EnableFlowMark;

  // The behaviour whose routines run this state's steps.
  Engine::Behaviour* Runner();

  Engine::RoutineHandle enableHandle;
  Engine::RoutineHandle disableHandle;
  // Serial of the enable flow in progress (0: none), so a disable waits for the flow it overlaps
  // and not for one begun after it.
  std::uint32_t _enableFlow = 0;
  std::uint32_t _enableFlowSerial = 0;
  // The initialization the machine started when it collected this state; the first enable waits
  // for it instead of running a second one.
  Engine::RoutineHandle initializeHandle;
  bool _initializeStarted = false;
};

}  // namespace Tellwick::Kit::Core
