#pragma once
// Switches between exclusive states that live on the machine's child objects. A transition fully
// disables the old state, activates the new one, awaits its enable step and then raises
// onStateChanged. Transitions are awaitable tasks resuming on the main thread; two requests in a row
// interleave at their awaits, except that a request for the target another request is already
// heading to is dropped ("State already pending.").

#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/state/mossbank/state.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/events/event.h"

namespace Mossbank::Kit::Core {

class StateMachine : public InitializedBehaviour {
  ENGINE_OBJECT(StateMachine, "Mossbank.Kit.Core.StateMachine", InitializedBehaviour)
 public:
  // Raised with the new state once it is fully enabled.
  Engine::Event<Core::State*> onStateChanged;
  // Target of a request without a state; the first collected state when not authored.
  Engine::Ref<Core::State> defaultState;
  // Entered whenever the machine is enabled; defaultState when not authored.
  Engine::Ref<Core::State> startState;
  // The states on the direct children, in child order, collected at initialization.
  std::vector<Engine::Ref<Core::State>> states;

  static void DeclareFields(Engine::Fields<StateMachine>& f) {
    f.Add("defaultState", &StateMachine::defaultState);
    f.Add("startState", &StateMachine::startState);
  }

  StateMachine() { initOnAwake = true; }

  // The current state; null between leaving one state and entering the next.
  virtual Core::State* State() const { return activeState.Get(); }
  // Starts a transition and returns at once; null means the default state.
  virtual void SetState(Core::State* state);
  // SetState(states[index]); an index outside the list is ignored.
  virtual void SetState(int index);
  void DisableState() { SetState(nullptr); }
  virtual void OnStateChanged(Core::State* state);
  // True while a transition runs.
  bool SettingState() const { return settingState; }

  void OnEnabled() override;
  void OnDisabled() override;
  // Automatic transitions, from the states' CanEnter and CanExit.
  void OnAfterFrame() override;

 protected:
  void Initialization() override;
  virtual void State(Core::State* value) { activeState = value; }

  Engine::Ref<Core::State> activeState;

 private:
  class PendingMark;

  Engine::Task<> Transition(Engine::Ref<Core::State> requested);

  // The target of the earliest transition in flight that has not entered a state yet; a later
  // request for the same target is dropped. Cleared whenever a state is entered.
  Engine::Ref<Core::State> _pendingState;
  bool settingState = false;
};

}  // namespace Mossbank::Kit::Core
