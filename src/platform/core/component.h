#pragma once
// Components live on scene objects; behaviours add an enabled flag and the lifecycle hooks.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace Engine {

class Routine;
struct RoutineHandle;
class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  ENGINE_OBJECT(Component, "Engine.Component", Object)
 public:
  SceneObject* GetSceneObject() const { return _sceneObject; }
  Transform* GetTransform() const;
  // Shortcuts to the owning object's queries.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  void SetName(std::string_view name) override;

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject* _sceneObject = nullptr;
};

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, "Engine.Behaviour", Component)
 public:
  bool IsEnabled() const { return _enabled; }
  // Runs the enable or disable hook when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and past its enable hook.
  bool IsActiveAndEnabled() const { return _enableCalled; }
  bool HasStarted() const { return _started; }

  // Hooks, named for when the runtime calls them. Overrides call the base first.
  virtual void OnCreate() {}            // once, when the object is first active in the hierarchy
  virtual void OnEnabled() {}           // each time the behaviour becomes active and enabled
  virtual void OnDisabled() {}          // each time it stops being active and enabled
  virtual void OnBeforeFirstFrame() {}  // once, before its first per-frame or physics step
  virtual void OnFrame() {}             // each frame
  virtual void OnAfterFrame() {}        // each frame, after every behaviour's OnFrame and the routines
  virtual void OnPhysicsStep() {}       // each fixed physics step, before the simulation
  virtual void OnTriggerContactBegin(Collider& other) {}
  virtual void OnTriggerContactEnd(Collider& other) {}
  virtual void OnCollisionContactBegin(const Collision& collision) {}
  virtual void OnDestroyed() {}  // once, if OnCreate ran, when the behaviour is destroyed
  virtual void OnQuitting() {}   // when the application quits, before the loop ends

  // Starts a routine owned by this behaviour; it stops when the object is deactivated or destroyed
  // (disabling only this behaviour does not stop it). Null, with an error, on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls action after delay seconds of scaled time, unless the routine is stopped first.
  RoutineHandle Invoke(std::function<void()> action, float delay);

  // Which per-step hooks T overrides (the runtime visits only those).
  template <class T>
  static constexpr std::uint32_t HookMaskOf() {
    std::uint32_t mask = 0;
    if (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) mask |= kHookFrame;
    if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Behaviour::*)()>) mask |= kHookAfterFrame;
    if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>) mask |= kHookPhysicsStep;
    return mask;
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  bool _enabled = true;
  bool _created = false;
  bool _enableCalled = false;
  bool _started = false;
  bool _destroyCalled = false;
  std::uint64_t _joinSequence = 0;
};

}  // namespace Engine
