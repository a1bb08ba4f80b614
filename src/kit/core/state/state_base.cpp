/*
 * Keeps the bookkeeping of states and their machine for both kits. Initialization collects the
 * states, links them to the machine and switches their objects off. A transition then takes its
 * PendingMark, lets the old state pass through BeginDisable and EndDisable, calls Enter for the
 * target and ends with the target's BeginEnable and EndEnable. Two counters decide whether a state
 * can count as enabled, and while settingState is set OnAfterFrame asks for no transition.
 */
#include "kit/core/state/state_base.h"

#include "kit/core/state/mossbank/state_machine.h"
#include "kit/core/state/state_key_hash.h"
#include "kit/core/state/state_machine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core::detail {

template <class Self, class Machine, class Interface, class Mode>
Machine* StateBase<Self, Machine, Interface, Mode>::StateMachine() const {
  return _stateMachine.Get();
}

template <class Self, class Machine, class Interface, class Mode>
bool StateBase<Self, Machine, Interface, Mode>::StateEnabled() {
  // An enable flow that ends after a disable has begun still sets _stateEnabled. With one enable
  // and one disable begun the counters are 1 and 1, and that overrules the late flag.
  if (enableCounter == disableCounter) {
    _stateEnabled = false;
    return false;
  }
  return _stateEnabled;
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::StateEnabled(bool value) {
  _stateEnabled = value;
  SetEnabled(value);
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::SetActive() {
  if (Machine* machine = _stateMachine.Get()) machine->SetState(&Me());
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::OnCreate() {
  Behaviour::OnCreate();
  // The machine activates its target before enabling it; that state keeps its component enabled.
  Machine* machine = _stateMachine.Get();
  if (machine && machine->State() == &Me()) return;
  key = StateKeyHash(stateKey);
  ResetFlags();
  SetEnabled(false);
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::OnDisabled() {
  Behaviour::OnDisabled();
  ResetFlags();
  SetEnabled(false);
}

// Leaves both counters alone: a state switched off at 1 enable and 0 disables still passes
// BeginDisable afterwards, so its disable step can run.
template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::ResetFlags() {
  disabling = false;
  _stateEnabled = false;
  enabling = false;
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::BeginEnable(Machine* machine) {
  Engine::Log::Info("Enabling State {0}", GetType().ShortName());
  enabling = true;
  ++enableCounter;
  // Must be set before a step starts, because the older kit's state picks the behaviour that runs
  // its routines from this reference.
  _stateMachine = machine;
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::LogInitializing() const {
  Engine::Log::Info("Initializing State {0}", GetType().ShortName());
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::EndEnable() {
  SetEnabled(true);
  StateEnabled(true);
  enabling = false;
}

template <class Self, class Machine, class Interface, class Mode>
bool StateBase<Self, Machine, Interface, Mode>::BeginDisable() {
  Engine::Log::Info("Disabling State {0}", GetType().ShortName());
  // After one enable and one disable the counters are 1 and 1, so a second disable stops here.
  // Counting it would give 1 and 2; the next enable would make them 2 and 2, and StateEnabled()
  // would report false for an enabled state.
  if (disableCounter >= enableCounter) {
    Engine::Log::Warning("Disable has already been called!");
    return false;
  }
  ++disableCounter;
  disabling = true;
  _stateEnabled = false;
  SetEnabled(false);
  return true;
}

template <class Self, class Machine, class Interface, class Mode>
void StateBase<Self, Machine, Interface, Mode>::EndDisable() {
  // Repeated from BeginDisable, since an overlapping enable flow can have switched the component
  // on again in the meantime.
  SetEnabled(false);
  disabling = false;
  Machine* machine = _stateMachine.Get();
  if (!machine || machine->GetSceneObject() != GetSceneObject()) GetSceneObject()->SetActive(false);
}

template <class Self, class Behaviour, class StateT>
StateMachineBase<Self, Behaviour, StateT>::PendingMark::PendingMark(Self* machine,
                                                                    const Engine::Ref<StateT>& target)
    : _machine(machine), _target(target) {
  // Only the first request in flight owns the mark. If A is pending, a second request for A does
  // not own it and is dropped in Enter, while a request for B does not own it either but differs
  // from the mark and goes through.
  _owned = _target && !machine->_pendingState;
  if (_owned) machine->_pendingState = _target;
}

template <class Self, class Behaviour, class StateT>
StateMachineBase<Self, Behaviour, StateT>::PendingMark::~PendingMark() {
  Self* machine = _machine.Get();
  // Another transition may have cleared the mark or set its own by now, so it is removed only
  // while it still names this target.
  if (_owned && !_entered && machine && machine->_pendingState.SameObject(_target))
    machine->_pendingState = nullptr;
}

template <class Self, class Behaviour, class StateT>
void StateMachineBase<Self, Behaviour, StateT>::Initialization() {
  states.clear();
  // This pass completes the list and the machine links, and the defaults follow, before any
  // state's set-up runs.
  for (Engine::Transform* child : this->GetTransform()->GetChildren()) {
    auto* state = child->GetSceneObject()->template GetComponent<StateT>();
    if (!state) continue;
    states.emplace_back(state);
    state->SetStateMachine(static_cast<Self*>(this));
  }
  // The order matters: with children A and B and nothing authored, both become A; with only
  // defaultState authored as B, startState becomes B too.
  if (!defaultState && !states.empty()) defaultState = states[0];
  if (!startState) startState = defaultState;
  // A copy: a state's set-up may run any code.
  const std::vector<Engine::Ref<StateT>> collected = states;
  for (const auto& entry : collected) {
    StateT* state = entry.Get();
    if (!state) continue;
    StartInitializing(*state);
    // Tested again because the set-up just started may have destroyed the state.
    if (entry) entry->GetSceneObject()->SetActive(false);
  }
}

template <class Self, class Behaviour, class StateT>
void StateMachineBase<Self, Behaviour, StateT>::OnEnabled() {
  Behaviour::OnEnabled();
  // A transition cut off when the machine was switched off leaves this true, and OnAfterFrame
  // would then return early every frame.
  settingState = false;
  if (StateT* start = startState.Get()) SetState(start);
}

template <class Self, class Behaviour, class StateT>
void StateMachineBase<Self, Behaviour, StateT>::OnDisabled() {
  Behaviour::OnDisabled();
  for (const auto& entry : states)
    if (StateT* state = entry.Get(); state && state->GetSceneObject()->IsActiveSelf())
      state->GetSceneObject()->SetActive(false);
  if (CanTransitionWhenDisabled()) SetState(nullptr);
}

template <class Self, class Behaviour, class StateT>
void StateMachineBase<Self, Behaviour, StateT>::SetState(int index) {
  // A listed state that has been destroyed reads as null here, which requests the default state.
  if (index >= 0 && static_cast<std::size_t>(index) < states.size()) SetState(states[index].Get());
}

template <class Self, class Behaviour, class StateT>
bool StateMachineBase<Self, Behaviour, StateT>::Enter(const Engine::Ref<StateT>& target, PendingMark& mark) {
  // Reached when neither the request nor defaultState names a living state; the old state is
  // already disabled, so the machine stays without a current one.
  if (!target) {
    settingState = false;
    return false;
  }
  if (!mark.Owned() && target == _pendingState && State() != target.Get()) {
    Engine::Log::Info("State already pending.");
    settingState = false;
    return false;
  }
  _pendingState = nullptr;
  mark.Entered();
  // Must come before the activation: if that runs the state's OnCreate, it finds itself current
  // and leaves its component and flags alone.
  State(target.Get());
  // A state on the machine's own object only needs its component switched on, as EndDisable leaves
  // that object active.
  if (target->GetSceneObject() == this->GetSceneObject()) {
    target->SetEnabled(true);
  } else {
    target->GetSceneObject()->SetActive(true);
  }
  return true;
}

template <class Self, class Behaviour, class StateT>
void StateMachineBase<Self, Behaviour, StateT>::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  if (settingState) return;
  if (StateT* current = State(); current && current->blockWhileActive && !current->CanExit()) return;
  // At most one request is made per frame, and child order decides. If B comes before the enabled
  // A and B can enter, B is requested without asking A's CanExit here; if A comes first and can
  // exit, B is not asked.
  for (std::size_t i = 0; i < states.size(); ++i) {
    StateT* state = states[i].Get();
    if (!state || state->stateMode == StateT::StateMode::Passive) continue;
    if (state->StateEnabled()) {
      if (state->disabling || !state->CanExit()) continue;
      // Leaving this way leads to the default state, so nothing changes when that state is already
      // current.
      SetState(nullptr);
      return;
    }
    if (!state->enabling && !state->disabling && state->CanEnter()) {
      SetState(state);
      return;
    }
  }
}

// The member bodies are visible only in this source file, so both bases must be instantiated here
// for each kit or code using them would not link.
template class StateBase<State, StateMachine, IState, StateMode>;
template class StateMachineBase<StateMachine, InitializedBehaviour, State>;
template class StateBase<Mossbank::Kit::Core::State, Mossbank::Kit::Core::StateMachine,
                         Mossbank::Kit::Core::IState, Mossbank::Kit::Core::StateMode>;
template class StateMachineBase<Mossbank::Kit::Core::StateMachine, Mossbank::Kit::Core::InitializedBehaviour,
                                Mossbank::Kit::Core::State>;

}  // namespace Tellwick::Kit::Core::detail
