#pragma once
// A local clock with its own time scale, nestable under another wrapper so that a group of objects
// can be slowed, paused or sped up without touching the engine's time. A change of scale anywhere up
// the chain is re-announced by every wrapper below it with its own effective scale.

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core {

// A wait on a wrapper's local time: the handle of its routine, and awaitable inside a routine
// (co_await wrapper->WaitForSeconds(1)) until that routine ends.
struct TimeWrapperWait {
  Engine::RoutineHandle handle;

  bool IsRunning() const;
  operator Engine::RoutineHandle() const { return handle; }
  Engine::detail::WaitAwaiter operator co_await() const;
};

class TimeWrapperController : public Engine::Behaviour {
  ENGINE_OBJECT(TimeWrapperController, "Tellwick.Kit.Core.TimeWrapperController", Engine::Behaviour)
 public:
  bool hasParent = false;
  Engine::Ref<TimeWrapperController> parent;
  // Raised with the new effective scale.
  Engine::Event<float> onTimeScaleChanged;
  // Key under which the registry finds this wrapper (not the object's name).
  std::string name;

  static void DeclareFields(Engine::Fields<TimeWrapperController>& f) {
    f.Add("hasParent", &TimeWrapperController::hasParent);
    f.Add("parent", &TimeWrapperController::parent);
    f.Add("name", &TimeWrapperController::name);
    f.Add("_timeScale", &TimeWrapperController::_timeScale);
    f.Add("_time", &TimeWrapperController::_time);
  }

  // The effective scale: the own scale times the parent's effective scale when there is a parent.
  // A destroyed parent keeps scaling with its last effective scale until SetParent replaces it.
  virtual float timeScale() const;
  // Sets the own scale and announces the new effective scale.
  virtual void SetTimeScale(float value);
  // The engine's frame delta (the fixed step inside a physics step) times the effective scale.
  virtual float deltaTime() const;
  // The engine's fixed step times the effective scale.
  virtual float fixedDeltaTime() const;

  // Local time in seconds; advances by deltaTime() after each frame's updates.
  float time() const { return _time; }
  void SetTime(float value) { _time = value; }

  // Sets name and own scale, restarts local time and takes the parent when it is alive.
  TimeWrapperController* Initialize(float timeScale = 1.0f, std::string name = {},
                                    TimeWrapperController* parent = nullptr);
  // Refuses this wrapper itself, and a wrapper below this one (a loop would never end).
  void SetParent(TimeWrapperController* parent);
  void ResetTime() { _time = 0.0f; }

  // Starts a routine on this wrapper's object that ends once local time has advanced by duration;
  // with a scale of 0 it never ends. A destroyed wrapper ends its waits.
  TimeWrapperWait WaitForSeconds(float duration);
  // That routine itself, for callers that run it on their own behaviour.
  Engine::Routine _WaitForSeconds(float amount);

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

 protected:
  // Announces the effective scale (read again, so a wrapper below reports the product).
  virtual void OnTimeScaleChanged(float value);

  // Moves this wrapper's listener from the current parent's event to newParent's.
  void ListenTo(TimeWrapperController* newParent);
  // The parent's effective scale, read again while the parent lives; a destroyed parent's last one.
  float ParentScale() const;
  // Logs and returns true when candidate cannot be this wrapper's parent.
  bool RefuseParent(const TimeWrapperController* candidate) const;

  float _timeScale = 1.0f;
  float _time = 0.0f;

 private:
  void OnParentTimeScaleChanged(float parentScale);

  mutable float _parentScale = 1.0f;
};

}  // namespace Tellwick::Kit::Core
