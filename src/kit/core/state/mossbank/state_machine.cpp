#include "kit/core/state/mossbank/state_machine.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Kit::Core {

void StateMachine::StartInitializing(Core::State& state) { state.initializeHandle = state.InitializeState(); }

void StateMachine::SetState(Core::State* state) { Transition(Engine::Ref<Core::State>(state)); }

// Runs across frames for this machine; `target` reads empty once its object is destroyed. A state
// destroyed during its own step cancels that step, and the transition goes on without it.
Engine::Task<> StateMachine::Transition(Engine::Ref<Core::State> requested) {
  Engine::Ref<Core::State> target = requested ? requested : defaultState;
  if (target && target.Get() == State()) co_return;

  settingState = true;
  PendingMark mark(this, target);

  if (Core::State* current = State()) {
    Engine::Task<> leaving = current->DisableState();
    try {
      co_await leaving;
    } catch (const Engine::TaskCancelled&) {
    }
    State(nullptr);
  }
  if (!Enter(target, mark)) co_return;
  while (target && !target->GetSceneObject()->IsActiveSelf()) {
    co_await Engine::Tasks::NextFrame();
  }
  if (!target) {
    settingState = false;
    co_return;
  }
  Engine::Task<> entering = target->EnableState(this);
  co_await entering;
  settingState = false;
  if (target) OnStateChanged(target.Get());
}

}  // namespace Mossbank::Kit::Core
