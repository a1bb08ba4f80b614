#pragma once
// One exclusive state of a StateMachine, a component on a child object of the machine. Subclasses
// supply the awaitable steps (_EnableState, _DisableState, and optionally _InitializeState,
// _ClearState) and, for automatic transitions, CanEnter and CanExit.

#include <cstdint>
#include <string>

#include "kit/core/state/mossbank/i_state.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace Mossbank::Kit::Core {

// State::StateMode; declared here so its names are known before State declares its fields.
enum class StateMode : int { Active = 0, Passive = 1 };

}  // namespace Mossbank::Kit::Core

ENGINE_ENUM(Mossbank::Kit::Core::StateMode, {"Active", 0}, {"Passive", 1})

namespace Mossbank::Kit::Core {

class State : public Engine::Behaviour, public IState {
  ENGINE_OBJECT(State, "Mossbank.Kit.Core.State", Engine::Behaviour)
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

  // Runs the enable step: completes once the state is enabled.
  Engine::Task<> EnableState(class StateMachine* stateMachine) final;
  // Runs the disable step: completes once the state is disabled. A second call without an enable in
  // between only warns.
  Engine::Task<> DisableState() final;
  // Asks the machine to switch to this state.
  void SetActive();
  Engine::Task<> InitializeState();
  // Runs _ClearState, then destroys the state's object.
  Engine::Task<> ClearState();

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

  virtual bool CanEnter() { return false; }
  virtual bool CanExit() { return false; }

 protected:
  virtual Engine::Task<> _InitializeState() { return Engine::Task<>::Completed(); }
  virtual Engine::Task<> _EnableState() = 0;
  virtual Engine::Task<> _DisableState() = 0;
  virtual Engine::Task<> _ClearState() { return Engine::Task<>::Completed(); }

  std::string stateKey;

 private:
  friend class StateMachine;
  void ResetFlags();

  bool isInitialized = false;
  Engine::Ref<class StateMachine> _stateMachine;
  bool _stateEnabled = false;
  int enableCounter = 0;
  int disableCounter = 0;
  Engine::Task<> enableHandle;
  Engine::Task<> disableHandle;
  // The initialization the machine started when it collected this state; the first enable waits
  // for it instead of running a second one.
  Engine::Task<> initializeHandle;
};

}  // namespace Mossbank::Kit::Core
