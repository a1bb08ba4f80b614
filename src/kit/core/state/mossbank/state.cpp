#include "kit/core/state/mossbank/state.h"

#include "kit/core/state/mossbank/state_machine.h"
#include "kit/core/state/state_key_hash.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Kit::Core {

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

Engine::Task<> State::EnableState(class StateMachine* stateMachine) {
  Engine::Log::Info("Enabling State {0}", GetType().ShortName());
  enabling = true;
  ++enableCounter;
  _stateMachine = stateMachine;
  if (disableHandle.IsValid() && !disableHandle.IsCompleted()) {
    Engine::Task<> pending = disableHandle;
    co_await pending;
  }
  if (!isInitialized) {
    Engine::Log::Info("Initializing State {0}", GetType().ShortName());
    Engine::Task<> initializing = initializeHandle.IsValid() ? initializeHandle : InitializeState();
    co_await initializing;
    isInitialized = true;
  }
  enableHandle = _EnableState();
  Engine::Task<> step = enableHandle;
  co_await step;
  SetEnabled(true);
  StateEnabled(true);
  enabling = false;
}

Engine::Task<> State::DisableState() {
  Engine::Log::Info("Disabling State {0}", GetType().ShortName());
  if (disableCounter >= enableCounter) {
    Engine::Log::Warning("Disable has already been called!");
    co_return;
  }
  ++disableCounter;
  disabling = true;
  _stateEnabled = false;
  SetEnabled(false);
  if (enableHandle.IsValid() && !enableHandle.IsCompleted()) {
    Engine::Task<> pending = enableHandle;
    co_await pending;
  }
  disableHandle = _DisableState();
  Engine::Task<> step = disableHandle;
  co_await step;
  SetEnabled(false);
  disabling = false;
  class StateMachine* machine = _stateMachine.Get();
  if (!machine || machine->GetSceneObject() != GetSceneObject()) GetSceneObject()->SetActive(false);
}

void State::SetActive() {
  if (class StateMachine* machine = _stateMachine.Get()) machine->SetState(this);
}

Engine::Task<> State::InitializeState() { co_await _InitializeState(); }

Engine::Task<> State::ClearState() {
  co_await _ClearState();
  Engine::Destroy(GetSceneObject());
}

void State::OnCreate() {
  Behaviour::OnCreate();
  // The machine activates its target before enabling it; that state keeps its component enabled.
  class StateMachine* machine = _stateMachine.Get();
  if (machine && machine->State() == this) return;
  key = Tellwick::Kit::Core::StateKeyHash(stateKey);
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

}  // namespace Mossbank::Kit::Core
