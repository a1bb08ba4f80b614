/*
 * Links components to their scene object and behaviours to the runtime. Enabling and disabling
 * reach the runtime only while the object is alive and active in the hierarchy, and routines start
 * under the same condition.
 */
#include "platform/core/component.h"

#include "platform/core/routine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Engine {

Transform* Component::GetTransform() const { return _sceneObject ? _sceneObject->GetTransform() : nullptr; }

void Component::SetName(std::string_view name) {
  if (_sceneObject) _sceneObject->SetName(name);
}

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // On an inactive object only the flag changes here.
  if (!IsAlive() || !GetSceneObject() || !GetSceneObject()->IsActiveInHierarchy()) return;
  auto& runtime = Runtime::Current();
  if (enabled) {
    if (!_created) runtime.CreateBehaviour(this);
    // Creation could itself change the enabled state or deactivate the object, so everything is
    // checked again before enabling.
    if (_enabled && !_enableCalled && GetSceneObject()->IsActiveInHierarchy()) runtime.EnableBehaviour(this);
  } else if (_enableCalled) {
    runtime.DisableBehaviour(this);
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!IsAlive() || !GetSceneObject() || !GetSceneObject()->IsActiveInHierarchy()) {
    Log::Error(this, "Routine couldn't be started because the game object '{0}' is inactive!",
               GetSceneObject() ? GetSceneObject()->GetName() : std::string());
    return {};
  }
  return Runtime::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Current().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { Runtime::Current().Routines().StopAllOf(this); }

namespace {
// The action is taken by value so that the coroutine keeps its own copy through the wait; a
// reference could dangle by the time it runs.
Routine InvokeAfter(std::function<void()> action, float delay) {
  co_await WaitForSeconds(delay);
  action();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> action, float delay) {
  // If the routine cannot start, the handle is empty and the action never runs.
  return StartRoutine(InvokeAfter(std::move(action), delay));
}

}  // namespace Engine
