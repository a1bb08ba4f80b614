#pragma once
// What both kit generations' State and StateMachine share: fields, counters, the bookkeeping around
// the enable and disable steps, the machine's set-up and its automatic transitions. Each kit
// supplies the steps themselves (routines in the older kit, awaitable tasks in the newer one) and
// the transition that awaits them. The members are defined in state_base.cpp for the two kits.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core::detail {

// Self is the kit's State, Machine its StateMachine, Interface its IState, Mode its StateMode.
template <class Self, class Machine, class Interface, class Mode>
class StateBase : public Engine::Behaviour, public Interface {
 public:
  using StateMode = Mode;

  // While this is the current state and cannot exit, no automatic transition is evaluated.
  bool blockWhileActive = false;
  // Hash of stateKey, computed at creation.
  std::int32_t key = 0;
  // Passive states are skipped by automatic transitions.
  StateMode stateMode = StateMode::Active;
  bool enabling = false;   // while the enable step runs
  bool disabling = false;  // while the disable step runs

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<bool>("blockWhileActive", &StateBase::blockWhileActive);
    f.template Add<StateMode>("stateMode", &StateBase::stateMode);
    f.template Add<std::string>("stateKey", &StateBase::stateKey);
  }

  const std::string& StateKey() const override { return stateKey; }
  Machine* StateMachine() const override;
  void SetStateMachine(Machine* machine) { _stateMachine = machine; }
  bool IsInitialized() const { return isInitialized; }
  int NumEnabled() const { return enableCounter; }
  int NumDisabled() const { return disableCounter; }
  // False (and forgotten) once as many disables as enables have begun.
  bool StateEnabled();
  // Also sets the component's enabled flag.
  void StateEnabled(bool value);
  // Asks the machine to switch to this state.
  void SetActive();

  void OnCreate() override;
  void OnEnabled() override { Behaviour::OnEnabled(); }
  void OnDisabled() override;

  virtual bool CanEnter() { return false; }
  virtual bool CanExit() { return false; }

 protected:
  // The first and last steps of the enable flow.
  void BeginEnable(Machine* machine);
  void EndEnable();
  // The first steps of the disable flow; false (after the warning) when no enable is left to undo.
  bool BeginDisable();
  // The last steps: the component off, and its object too unless it is the machine's own.
  void EndDisable();
  void LogInitializing() const;

  std::string stateKey;
  bool isInitialized = false;
  Engine::Ref<Machine> _stateMachine;
  bool _stateEnabled = false;
  int enableCounter = 0;
  int disableCounter = 0;

 private:
  void ResetFlags();
  Self& Me() { return static_cast<Self&>(*this); }
};

// Self is the kit's StateMachine, Behaviour its InitializedBehaviour, StateT its State.
template <class Self, class Behaviour, class StateT>
class StateMachineBase : public Behaviour {
 public:
  // Raised with the new state once it is fully enabled.
  Engine::Event<StateT*> onStateChanged;
  // Target of a request without a state; the first collected state when not authored.
  Engine::Ref<StateT> defaultState;
  // Entered whenever the machine is enabled; defaultState when not authored.
  Engine::Ref<StateT> startState;
  // The states on the direct children, in child order, collected at initialization.
  std::vector<Engine::Ref<StateT>> states;

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<Engine::Ref<StateT>>("defaultState", &StateMachineBase::defaultState);
    f.template Add<Engine::Ref<StateT>>("startState", &StateMachineBase::startState);
  }

  StateMachineBase() { this->initOnAwake = true; }

  // The current state; null between leaving one state and entering the next.
  virtual StateT* State() const { return activeState.Get(); }
  // Starts a transition and returns at once; null means the default state.
  virtual void SetState(StateT* state) = 0;
  // SetState(states[index]); an index outside the list is ignored.
  virtual void SetState(int index);
  void DisableState() { SetState(nullptr); }
  virtual void OnStateChanged(StateT* state) { onStateChanged.Raise(state); }
  // True while a transition runs.
  bool SettingState() const { return settingState; }

  void OnEnabled() override;
  void OnDisabled() override;
  // Automatic transitions, from the states' CanEnter and CanExit.
  void OnAfterFrame() override;

 protected:
  // The pending mark of one transition. A transition that ends without entering its target (a step
  // failed, its target was destroyed) gives the mark back, or later requests for that target would
  // be dropped for good.
  class PendingMark {
   public:
    PendingMark(Self* machine, const Engine::Ref<StateT>& target);
    ~PendingMark();
    PendingMark(const PendingMark&) = delete;
    PendingMark& operator=(const PendingMark&) = delete;

    bool Owned() const { return _owned; }
    // From here on the mark is no longer this transition's: entering a state clears it.
    void Entered() { _entered = true; }

   private:
    Engine::Ref<Self> _machine;
    Engine::Ref<StateT> _target;
    bool _owned = false;
    bool _entered = false;
  };

  void Initialization() override;
  virtual void State(StateT* value) { activeState = value; }
  // Starts the set-up of a state just collected.
  virtual void StartInitializing(StateT& state) = 0;
  // Whether a transition can start while the machine is being disabled.
  virtual bool CanTransitionWhenDisabled() const { return true; }

  // Steps 4 to 7 of a transition once the old state is disabled: false when it ends here, else the
  // target is current and activated.
  bool Enter(const Engine::Ref<StateT>& target, PendingMark& mark);

  Engine::Ref<StateT> activeState;
  // The target of the earliest transition in flight that has not entered a state yet; a later
  // request for the same target is dropped. Cleared whenever a state is entered.
  Engine::Ref<StateT> _pendingState;
  bool settingState = false;
};

}  // namespace Tellwick::Kit::Core::detail
