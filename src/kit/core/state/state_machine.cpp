/*
 * Drives the older kit's transitions as routines on the machine. The old state's disable flow runs
 * to its end, Enter makes the target current and activates it, and the target's enable flow
 * finishes before OnStateChanged is called.
 */
#include "kit/core/state/state_machine.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core {

void StateMachine::StartInitializing(Core::State& state) {
  // On an inactive object nothing is started and _initializeStarted stays false, so the state's
  // first enable starts the initialization instead.
  if (IsAlive() && GetSceneObject()->IsActiveInHierarchy()) {
    state._initializeStarted = true;
    state.initializeHandle = StartRoutine(state.InitializeState());
  }
}

bool StateMachine::CanTransitionWhenDisabled() const { return GetSceneObject()->IsActiveInHierarchy(); }

void StateMachine::SetState(Core::State* state) { StartRoutine(Transition(Engine::Ref<Core::State>(state))); }

// Runs on this machine, so it stops when the machine goes; `target` reads empty once its object is
// destroyed, and the transition then ends.
Engine::Routine StateMachine::Transition(Engine::Ref<Core::State> requested) {
  // A null request becomes the default state before the comparison, so it does nothing while that
  // state is current.
  Engine::Ref<Core::State> target = requested ? requested : defaultState;
  if (target && target.Get() == State()) co_return;

  settingState = true;
  PendingMark mark(this, target);

  if (Core::State* current = State()) {
    co_await current->DisableState();
    State(nullptr);
  }
  if (!Enter(target, mark)) co_return;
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

}  // namespace Tellwick::Kit::Core
