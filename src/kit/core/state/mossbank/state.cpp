/*
 * Wraps a state's own awaitable steps in the shared counters and flags. Each started step is kept
 * in a handle, so the opposite flow can wait for it before starting its own.
 */
#include "kit/core/state/mossbank/state.h"

#include "kit/core/state/mossbank/state_machine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Core {

// These steps run for this state: destroyed, it is never resumed.
Engine::Task<> State::EnableState(class StateMachine* stateMachine) {
  BeginEnable(stateMachine);
  if (disableHandle.IsValid() && !disableHandle.IsCompleted()) {
    Engine::Task<> pending = disableHandle;
    co_await pending;
  }
  if (!isInitialized) {
    LogInitializing();
    Engine::Task<> initializing = initializeHandle.IsValid() ? initializeHandle : InitializeState();
    co_await initializing;
    // An exception from the await skips this line, so a failed initialization is not recorded as
    // done.
    isInitialized = true;
  }
  enableHandle = _EnableState();
  Engine::Task<> step = enableHandle;
  co_await step;
  EndEnable();
}

Engine::Task<> State::DisableState() {
  if (!BeginDisable()) co_return;
  // An enable step that has already started must complete before _DisableState is called, so the
  // two steps never overlap here.
  if (enableHandle.IsValid() && !enableHandle.IsCompleted()) {
    Engine::Task<> pending = enableHandle;
    co_await pending;
  }
  disableHandle = _DisableState();
  Engine::Task<> step = disableHandle;
  co_await step;
  EndDisable();
}

Engine::Task<> State::InitializeState() { co_await _InitializeState(); }

Engine::Task<> State::ClearState() {
  co_await _ClearState();
  Engine::Destroy(GetSceneObject());
}

}  // namespace Mossbank::Kit::Core
