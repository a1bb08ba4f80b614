#include "kit/core/state/state.h"

#include "kit/core/state/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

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

Engine::Behaviour* State::Runner() {
  if (class StateMachine* machine = _stateMachine.Get()) return machine;
  return this;
}

// The routines run on the machine, so they can outlive this state: `self` reads empty once it is
// destroyed, and the flow then ends without touching it.
Engine::Routine State::EnableState(class StateMachine* stateMachine) {
  Engine::Ref<State> self = this;
  EnableFlowMark mark(this);
  BeginEnable(stateMachine);
  if (IsRunning(disableHandle)) {
    co_await Engine::WaitWhile([handle = disableHandle] { return IsRunning(handle); });
    if (!self) co_return;
  }
  if (!isInitialized) {
    LogInitializing();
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
  EndEnable();
}

Engine::Routine State::DisableState() {
  Engine::Ref<State> self = this;
  if (!BeginDisable()) co_return;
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
  EndDisable();
}

Engine::Routine State::InitializeState() { co_await _InitializeState(); }

Engine::Routine State::_InitializeState() { co_return; }

Engine::Routine State::_ClearState() { co_return; }

Engine::Routine State::ClearState() {
  Engine::Ref<State> self = this;
  co_await _ClearState();
  if (self) Engine::Destroy(GetSceneObject());
}

}  // namespace Tellwick::Kit::Core
