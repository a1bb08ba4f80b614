#pragma once
// One exclusive state of the older kit's StateMachine, a component on a child object of the machine.
// Its steps are routines started on the machine (on the state itself when it has no machine), so
// they keep running while the state's own object is switched off and stop with the machine's object.
// A step counts as finished once its routine no longer runs.

#include <cstdint>
#include <string>

#include "kit/core/state/i_state.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

// State::StateMode; declared here so its names are known before State declares its fields.
enum class StateMode : int { Active = 0, Passive = 1 };

}  // namespace Tellwick::Kit::Core

ENGINE_ENUM(Tellwick::Kit::Core::StateMode, {"Active", 0}, {"Passive", 1})

namespace Tellwick::Kit::Core {

class State : public Engine::Behaviour, public IState {
  ENGINE_OBJECT(State, "Tellwick.Kit.Core.State", Engine::Behaviour)
 public:
  using StateMode = Core::StateMode;

  // While this is the current state and cannot exit, no automatic transition is evaluated.
  bool blockWhileActive = false;
  // Hash of stateKey, computed at creation.
  std::int32_t key = 0;
  // Passive states are skipped by automatic transitions.
  StateMode stateMode = StateMode::Active;
  bool enabling = false;   // while the enable step runs
  bool disabling = false;  // while the disable step runs

  static void DeclareFields(Engine::Fields<State>& f) {
    f.Add("blockWhileActive", &State::blockWhileActive);
    f.Add("stateMode", &State::stateMode);
    f.Add("stateKey", &State::stateKey);
  }

  const std::string& StateKey() const override { return stateKey; }
  class StateMachine* StateMachine() const override;
  void SetStateMachine(class StateMachine* machine);
  bool IsInitialized() const { return isInitialized; }
  int NumEnabled() const { return enableCounter; }
  int NumDisabled() const { return disableCounter; }
  // False (and forgotten) once as many disables as enables have begun.
  bool StateEnabled();
  // Also sets the component's enabled flag.
  void StateEnabled(bool value);

  // The enable flow; ends once the state is enabled.
  Engine::Routine EnableState(class StateMachine* stateMachine) final;
  // The disable flow; ends once the state is disabled. _DisableState starts at once, also while an
  // enable flow still runs, and the flow ends when both have.
  Engine::Routine DisableState() final;
  // Asks the machine to switch to this state.
  void SetActive();
  Engine::Routine InitializeState();
  // Runs _ClearState, then destroys the state's object.
  Engine::Routine ClearState();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

  virtual bool CanEnter() { return false; }
  virtual bool CanExit() { return false; }

 protected:
  virtual Engine::Routine _InitializeState();
  virtual Engine::Routine _EnableState() = 0;
  virtual Engine::Routine _DisableState() = 0;
  virtual Engine::Routine _ClearState();

  std::string stateKey;

 private:
  friend class StateMachine;
  class EnableFlowMark;

  void ResetFlags();
  // The behaviour whose routines run this state's steps.
  Engine::Behaviour* Runner();

  bool isInitialized = false;
  Engine::Ref<class StateMachine> _stateMachine;
  bool _stateEnabled = false;
  int enableCounter = 0;
  int disableCounter = 0;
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
