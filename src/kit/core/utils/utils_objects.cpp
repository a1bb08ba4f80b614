/*
 * Finds or adds components, resets transforms and builds routines that animate or wait over
 * several frames. The object helpers check that their target is alive before touching it. The
 * MoveTo and ScaleTo overloads with an object return an Animate routine; those without one use the
 * runner's object and wrap that routine in RunOnRunner. WaitAndExecute starts its routine at once,
 * while the others hand theirs back to be run.
 */
#include <utility>

#include "kit/core/utils/utils.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/core/type_info.h"
#include "platform/math/scalar_math.h"

namespace Tellwick::Kit::Core {

using Engine::Vector3;

// --- Components and objects ---

Engine::Component* Utils::RequireComponent(Engine::SceneObject* object, std::string_view typeName) {
  if (!Engine::IsAlive(object)) return nullptr;
  // Looking first makes repeated calls return the component already there instead of adding
  // another.
  if (const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeName))
    if (Engine::Component* found = object->GetComponent(*type)) return found;
  // An unknown name is logged by the object.
  return object->AddComponent(typeName);
}

Engine::Component* Utils::RequireComponent(Engine::Component* component, std::string_view typeName) {
  return Engine::IsAlive(component) ? RequireComponent(component->GetSceneObject(), typeName) : nullptr;
}

void Utils::SetActive(Engine::Component* component, bool setActive) {
  if (Engine::IsAlive(component)) component->GetSceneObject()->SetActive(setActive);
}

Engine::Transform* Utils::FindRec(Engine::Transform* transform, std::string_view name) {
  return Engine::IsAlive(transform) ? transform->FindDeep(name) : nullptr;
}

void Utils::SetParentReset(Engine::Transform* transform, Engine::Transform* parent) {
  if (!Engine::IsAlive(transform)) return;
  transform->SetParent(parent);
  // Local values are relative to the parent, so they are reset after it has been set.
  transform->SetLocalPositionAndRotation(Vector3::Zero, Engine::Quaternion::Identity);
  transform->SetLocalScale(Vector3::One);
}

// --- Timed routines ---

namespace {

enum class Channel { Position, Scale };

// Parameters are taken by value because the coroutine outlives the call that made it. The Ref lets
// it notice between frames that the object is gone.
Engine::Routine Animate(Engine::Ref<Engine::SceneObject> object, Channel channel, Vector3 from, Vector3 to,
                        Engine::KeyframedCurve curve, float speed) {
  auto apply = [&](Vector3 value) {
    Engine::Transform* transform = object->GetTransform();
    if (channel == Channel::Position)
      transform->SetPosition(value);
    else
      transform->SetLocalScale(value);
  };
  // apply does not check the object itself, so this must come before its first use, and again
  // after each wait.
  if (!object) co_return;
  apply(from);
  float t = 0.0f;
  while (t < 1.0f) {
    // Speed is the inverse of the duration: 2 finishes in half a second. The clamp makes the last
    // step land exactly on 1. Speed must be positive, or t never gets there.
    t = Engine::Math::Clamp(t + Engine::Time::DeltaTime() * speed, 0.0f, 1.0f);
    // The end point is exactly to only when the curve gives 1 at time 1; other values stop short
    // or overshoot.
    apply(from + (to - from) * curve.Evaluate(t));
    co_await Engine::NextFrame();
    if (!object) co_return;
  }
}

// Runs the routine on the runner and waits for it, wherever the caller's routine runs.
Engine::Routine RunOnRunner(Engine::Ref<Engine::Behaviour> runner, Engine::Routine routine) {
  if (!runner) co_return;
  const Engine::RoutineHandle handle = runner->StartRoutine(std::move(routine));
  // Without a handle there is nothing to wait for.
  if (handle.IsNull()) co_return;
  // Polls by handle, which is copied into the condition. When no runtime is current the wait ends
  // instead of hanging.
  co_await Engine::WaitWhile([handle] {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return runtime && runtime->Routines().IsRunning(handle);
  });
}

}  // namespace

Engine::Routine Utils::MoveTo(Engine::Behaviour*, Engine::SceneObject* object, Vector3 from, Vector3 to,
                              Engine::KeyframedCurve curve, float speed) {
  return Animate(Engine::Ref<Engine::SceneObject>(object), Channel::Position, from, to, std::move(curve),
                 speed);
}

Engine::Routine Utils::ScaleTo(Engine::Behaviour*, Engine::SceneObject* object, Vector3 from, Vector3 to,
                               Engine::KeyframedCurve curve, float speed) {
  return Animate(Engine::Ref<Engine::SceneObject>(object), Channel::Scale, from, to, std::move(curve), speed);
}

Engine::Routine Utils::MoveTo(Engine::Behaviour* runner, Vector3 from, Vector3 to,
                              Engine::KeyframedCurve curve, float speed) {
  // With a runner that is not alive there is no object to animate, and RunOnRunner ends without
  // starting anything.
  Engine::SceneObject* object = Engine::IsAlive(runner) ? runner->GetSceneObject() : nullptr;
  return RunOnRunner(Engine::Ref<Engine::Behaviour>(runner),
                     MoveTo(runner, object, from, to, std::move(curve), speed));
}

Engine::Routine Utils::ScaleTo(Engine::Behaviour* runner, Vector3 from, Vector3 to,
                               Engine::KeyframedCurve curve, float speed) {
  Engine::SceneObject* object = Engine::IsAlive(runner) ? runner->GetSceneObject() : nullptr;
  return RunOnRunner(Engine::Ref<Engine::Behaviour>(runner),
                     ScaleTo(runner, object, from, to, std::move(curve), speed));
}

Engine::Routine Utils::ExecuteAfter(Engine::Behaviour*, float t, std::function<void()> action) {
  co_await Engine::WaitForSeconds(t);
  // Calling an empty std::function would throw, so one is passed over.
  if (action) action();
}

Engine::RoutineHandle Utils::WaitAndExecute(Engine::Behaviour* runner, float t,
                                            std::function<void()> action) {
  // Here the action never runs, and the caller gets a default handle.
  if (!Engine::IsAlive(runner)) return {};
  return runner->StartRoutine(ExecuteAfter(runner, t, std::move(action)));
}

}  // namespace Tellwick::Kit::Core
