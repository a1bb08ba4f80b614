#include "kit/core/state/state.h"

#include "kit/core/state/state_key_hash.h"
#include "kit/core/state/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {
namespace {

bool IsRunning(Engine::RoutineHandle handle) {
  return !handle.IsNull() && Engine::Runtime::Current().Routines().IsRunning(handle);
}

}  // namespace

// Marks an enable flow as in progress for as long as its routine frame lives: a flow that is
// stopped half-way (its machine's object was switched off) must not keep a disable waiting.
class State::EnableFlowMark {
 public:
  explicit EnableFlowMark(State* state) : _state(state), _serial(++state->_enableFlowSerial) {
    if (_serial == 0) _serial = ++state->_enableFlowSerial;
    state->_enableFlow = _serial;
  }
  ~EnableFlowMark() {
    if (State* state = _state.Get(); state && state->_enableFlow == _serial) state->_enableFlow = 0;
  }
  EnableFlowMark(const EnableFlowMark&) = delete;
  EnableFlowMark& operator=(const EnableFlowMark&) = delete;

 private:
  Engine::Ref<State> _state;
  std::uint32_t _serial;
};

class StateMachine* State::StateMachine() const {
  return _stateMachine.Get();
}

void State::SetStateMachine(class StateMachine* machine) { _stateMachine = machine; }

bool State::StateEnabled() {
  if (enableCounter == disableCounter) {
    _stateEnabled = false;
    return false;
  }
  return _stateEnabled;
}

void State::StateEnabled(bool value) {
  _stateEnabled = value;
  SetEnabled(value);
}

Engine::Behaviour* State::Runner() {
  if (class StateMachine* machine = _stateMachine.Get()) return machine;
  return this;
}

// The routines run on the machine, so they can outlive this state: `self` reads empty once it is
// destroyed, and the flow then ends without touching it.
Engine::Routine State::EnableState(class StateMachine* stateMachine) {
  Engine::Ref<State> self = this;
  EnableFlowMark mark(this);
  Engine::Log::Info("Enabling State {0}", GetType().ShortName());
  enabling = true;
  ++enableCounter;
  _stateMachine = stateMachine;
  if (IsRunning(disableHandle)) {
    co_await Engine::WaitWhile([handle = disableHandle] { return IsRunning(handle); });
    if (!self) co_return;
  }
  if (!isInitialized) {
    Engine::Log::Info("Initializing State {0}", GetType().ShortName());
    if (!_initializeStarted) {
      _initializeStarted = true;
      initializeHandle = Runner()->StartRoutine(InitializeState());
      if (!self) co_return;
    }
    if (IsRunning(initializeHandle)) {
      co_await Engine::WaitWhile([handle = initializeHandle] { return IsRunning(handle); });
      if (!self) co_return;
    }
    isInitialized = true;
  }
  enableHandle = Runner()->StartRoutine(_EnableState());
  if (!self) co_return;
  if (IsRunning(enableHandle)) {
    co_await Engine::WaitWhile([handle = enableHandle] { return IsRunning(handle); });
    if (!self) co_return;
  }
  SetEnabled(true);
  StateEnabled(true);
  enabling = false;
}

Engine::Routine State::DisableState() {
  Engine::Ref<State> self = this;
  Engine::Log::Info("Disabling State {0}", GetType().ShortName());
  if (disableCounter >= enableCounter) {
    Engine::Log::Warning("Disable has already been called!");
    co_return;
  }
  ++disableCounter;
  disabling = true;
  _stateEnabled = false;
  SetEnabled(false);
  const std::uint32_t overlapped = _enableFlow;
  disableHandle = Runner()->StartRoutine(_DisableState());
  if (!self) co_return;
  auto busy = [this, self, overlapped, handle = disableHandle] {
    return self && ((overlapped != 0 && _enableFlow == overlapped) || IsRunning(handle));
  };
  if (busy()) {
    co_await Engine::WaitWhile(busy);
    if (!self) co_return;
  }
  SetEnabled(false);
  disabling = false;
  class StateMachine* machine = _stateMachine.Get();
  if (!machine || machine->GetSceneObject() != GetSceneObject()) GetSceneObject()->SetActive(false);
}

void State::SetActive() {
  if (class StateMachine* machine = _stateMachine.Get()) machine->SetState(this);
}

Engine::Routine State::InitializeState() { co_await _InitializeState(); }

Engine::Routine State::_InitializeState() { co_return; }

Engine::Routine State::_ClearState() { co_return; }

Engine::Routine State::ClearState() {
  Engine::Ref<State> self = this;
  co_await _ClearState();
  if (self) Engine::Destroy(GetSceneObject());
}

void State::OnCreate() {
  Behaviour::OnCreate();
  // The machine activates its target before enabling it; that state keeps its component enabled.
  class StateMachine* machine = _stateMachine.Get();
  if (machine && machine->State() == this) return;
  key = StateKeyHash(stateKey);
  ResetFlags();
  SetEnabled(false);
}

void State::OnEnabled() { Behaviour::OnEnabled(); }

void State::OnDisabled() {
  Behaviour::OnDisabled();
  ResetFlags();
  SetEnabled(false);
}

void State::ResetFlags() {
  disabling = false;
  _stateEnabled = false;
  enabling = false;
}

}  // namespace Tellwick::Kit::Core
