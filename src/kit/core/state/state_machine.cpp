#include "kit/core/state/state_machine.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

// The pending mark of one transition. A transition that ends without entering its target (a step
// failed, its target was destroyed) gives the mark back, or later requests for that target would be
// dropped for good.
class StateMachine::PendingMark {
 public:
  PendingMark(StateMachine* machine, const Engine::Ref<Core::State>& target)
      : _machine(machine), _target(target) {
    _owned = _target && !machine->_pendingState;
    if (_owned) machine->_pendingState = _target;
  }
  ~PendingMark() {
    StateMachine* machine = _machine.Get();
    if (_owned && !_entered && machine && machine->_pendingState.SameObject(_target))
      machine->_pendingState = nullptr;
  }
  PendingMark(const PendingMark&) = delete;
  PendingMark& operator=(const PendingMark&) = delete;

  bool Owned() const { return _owned; }
  // From here on the mark is no longer this transition's: entering a state clears it.
  void Entered() { _entered = true; }

 private:
  Engine::Ref<StateMachine> _machine;
  Engine::Ref<Core::State> _target;
  bool _owned = false;
  bool _entered = false;
};

void StateMachine::Initialization() {
  states.clear();
  for (Engine::Transform* child : GetTransform()->GetChildren()) {
    auto* state = child->GetSceneObject()->GetComponent<Core::State>();
    if (!state) continue;
    states.emplace_back(state);
    state->SetStateMachine(this);
  }
  if (!defaultState && !states.empty()) defaultState = states[0];
  if (!startState) startState = defaultState;
  // A copy: a state's set-up may run any code. Each set-up is a routine of its own on this machine;
  // while the machine's object is inactive none can start, and the first enable runs it instead.
  const std::vector<Engine::Ref<Core::State>> collected = states;
  for (const auto& entry : collected) {
    Core::State* state = entry.Get();
    if (!state) continue;
    if (IsAlive() && GetSceneObject()->IsActiveInHierarchy()) {
      state->_initializeStarted = true;
      state->initializeHandle = StartRoutine(state->InitializeState());
    }
    if (entry) entry->GetSceneObject()->SetActive(false);
  }
}

void StateMachine::OnEnabled() {
  InitializedBehaviour::OnEnabled();
  settingState = false;
  if (Core::State* start = startState.Get()) SetState(start);
}

void StateMachine::OnDisabled() {
  InitializedBehaviour::OnDisabled();
  for (const auto& entry : states)
    if (Core::State* state = entry.Get(); state && state->GetSceneObject()->IsActiveSelf())
      state->GetSceneObject()->SetActive(false);
  // On an object that is being switched off or destroyed no routine can run: no transition then.
  if (GetSceneObject()->IsActiveInHierarchy()) SetState(nullptr);
}

void StateMachine::SetState(Core::State* state) { StartRoutine(Transition(Engine::Ref<Core::State>(state))); }

void StateMachine::SetState(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < states.size()) SetState(states[index].Get());
}

void StateMachine::OnStateChanged(Core::State* state) { onStateChanged.Raise(state); }

// Runs on this machine, so it stops when the machine goes; `target` reads empty once its object is
// destroyed, and the transition then ends.
Engine::Routine StateMachine::Transition(Engine::Ref<Core::State> requested) {
  Engine::Ref<Core::State> target = requested ? requested : defaultState;
  if (target && target.Get() == State()) co_return;

  settingState = true;
  PendingMark mark(this, target);

  if (Core::State* current = State()) {
    co_await current->DisableState();
    State(nullptr);
  }
  if (!target) {
    settingState = false;
    co_return;
  }
  if (!mark.Owned() && target == _pendingState && State() != target.Get()) {
    Engine::Log::Info("State already pending.");
    settingState = false;
    co_return;
  }

  _pendingState = nullptr;
  mark.Entered();
  State(target.Get());
  if (target->GetSceneObject() == GetSceneObject()) {
    target->SetEnabled(true);
  } else {
    target->GetSceneObject()->SetActive(true);
  }
  if (target && !target->GetSceneObject()->IsActiveSelf())
    co_await Engine::WaitUntil([target] { return !target || target->GetSceneObject()->IsActiveSelf(); });
  if (!target) {
    settingState = false;
    co_return;
  }
  co_await target->EnableState(this);
  settingState = false;
  if (target) OnStateChanged(target.Get());
}

void StateMachine::OnAfterFrame() {
  InitializedBehaviour::OnAfterFrame();
  if (settingState) return;
  if (Core::State* current = State(); current && current->blockWhileActive && !current->CanExit()) return;
  for (std::size_t i = 0; i < states.size(); ++i) {
    Core::State* state = states[i].Get();
    if (!state || state->stateMode == StateMode::Passive) continue;
    if (state->StateEnabled()) {
      if (state->disabling || !state->CanExit()) continue;
      SetState(nullptr);
      return;
    }
    if (!state->enabling && !state->disabling && state->CanEnter()) {
      SetState(state);
      return;
    }
  }
}

}  // namespace Tellwick::Kit::Core
