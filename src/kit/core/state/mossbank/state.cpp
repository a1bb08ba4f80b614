#include "kit/core/state/mossbank/state.h"

#include "kit/core/state/mossbank/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Core {

// Every await below may outlive this state: `self` reads empty once it is destroyed, and the flow
// then ends without touching it.
Engine::Task<> State::EnableState(class StateMachine* stateMachine) {
  Engine::Ref<State> self = this;
  BeginEnable(stateMachine);
  if (disableHandle.IsValid() && !disableHandle.IsCompleted()) {
    Engine::Task<> pending = disableHandle;
    co_await pending;
    if (!self) co_return;
  }
  if (!isInitialized) {
    LogInitializing();
    Engine::Task<> initializing = initializeHandle.IsValid() ? initializeHandle : InitializeState();
    co_await initializing;
    if (!self) co_return;
    isInitialized = true;
  }
  enableHandle = _EnableState();
  Engine::Task<> step = enableHandle;
  co_await step;
  if (!self) co_return;
  EndEnable();
}

Engine::Task<> State::DisableState() {
  Engine::Ref<State> self = this;
  if (!BeginDisable()) co_return;
  if (enableHandle.IsValid() && !enableHandle.IsCompleted()) {
    Engine::Task<> pending = enableHandle;
    co_await pending;
    if (!self) co_return;
  }
  disableHandle = _DisableState();
  Engine::Task<> step = disableHandle;
  co_await step;
  if (!self) co_return;
  EndDisable();
}

Engine::Task<> State::InitializeState() { co_await _InitializeState(); }

Engine::Task<> State::ClearState() {
  Engine::Ref<State> self = this;
  co_await _ClearState();
  if (self) Engine::Destroy(GetSceneObject());
}

}  // namespace Mossbank::Kit::Core
