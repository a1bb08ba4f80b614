#pragma once
// The older kit's machine of exclusive states on its child objects. A transition fully disables the
// old state, activates the new one, waits for its enable step and then raises onStateChanged. Each
// transition is a routine on the machine: it stops when the machine's object is switched off or
// destroyed. Two requests in a row interleave, except that a request for the target another
// request is already heading to is dropped ("State already pending.").

#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/state/state.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core {

class StateMachine : public InitializedBehaviour {
  ENGINE_OBJECT(StateMachine, "Tellwick.Kit.Core.StateMachine", InitializedBehaviour)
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
  // Starts a transition and returns at once; null means the default state. Needs the machine's
  // object to be active, like every routine.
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

  Engine::Routine Transition(Engine::Ref<Core::State> requested);

  // The target of the earliest transition in flight that has not entered a state yet; a later
  // request for the same target is dropped. Cleared whenever a state is entered.
  Engine::Ref<Core::State> _pendingState;
  bool settingState = false;
};

}  // namespace Tellwick::Kit::Core
