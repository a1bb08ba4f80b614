/*
 * Keeps a local clock by adding the scaled frame delta after each frame. The effective scale is
 * computed on demand by reading up through the parents, while the event travels the other way: a
 * parent's announcement reaches OnParentTimeScaleChanged, which raises this wrapper's own event in
 * turn. SetParent and OnCreate call RefuseParent before ListenTo, because a loop would make both
 * directions recurse without end.
 */
#include "kit/core/time/time_wrapper_controller.h"

#include <utility>

#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

namespace {
// Longer chains than this are taken for a loop made in authored data.
constexpr int kMaxChainLength = 1024;
}  // namespace

bool TimeWrapperWait::IsRunning() const {
  Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
  return runtime && runtime->Routines().IsRunning(handle);
}

Engine::detail::WaitAwaiter TimeWrapperWait::operator co_await() const {
  // The condition holds its own copy of the wait, so it does not depend on this object's lifetime.
  return Engine::WaitWhile([wait = *this] { return wait.IsRunning(); });
}

float TimeWrapperController::timeScale() const {
  if (hasParent && parent.WasAssigned()) return _timeScale * ParentScale();
  return _timeScale;
}

// Each read from a live parent refreshes the cache, hence mutable. With an own scale of 0.5 and a
// parent last read at 2, timeScale() stays 1 after the parent is destroyed.
float TimeWrapperController::ParentScale() const {
  if (const TimeWrapperController* current = parent.Get()) _parentScale = current->timeScale();
  return _parentScale;
}

void TimeWrapperController::OnParentTimeScaleChanged(float parentScale) {
  _parentScale = parentScale;
  OnTimeScaleChanged(parentScale);
}

void TimeWrapperController::SetTimeScale(float value) {
  _timeScale = value;
  OnTimeScaleChanged(value);
}

float TimeWrapperController::deltaTime() const { return Engine::Time::DeltaTime() * timeScale(); }

float TimeWrapperController::fixedDeltaTime() const { return Engine::Time::FixedDeltaTime() * timeScale(); }

// The argument is ignored because SetTimeScale passes the own scale and OnParentTimeScaleChanged
// the parent's; listeners get the product.
void TimeWrapperController::OnTimeScaleChanged(float) { onTimeScaleChanged.Raise(timeScale()); }

TimeWrapperController* TimeWrapperController::Initialize(float timeScale, std::string name,
                                                         TimeWrapperController* parent) {
  this->name = std::move(name);
  _timeScale = timeScale;
  _time = 0.0f;
  if (Engine::IsAlive(parent)) SetParent(parent);
  return this;
}

bool TimeWrapperController::RefuseParent(const TimeWrapperController* candidate) const {
  if (candidate == this) {
    Engine::Log::Error(this, "Parent Time Wrapper is this Time Wrapper");
    return true;
  }
  int steps = 0;
  // The step limit ends the walk when the chain above loops without passing through this wrapper,
  // where the pointer test would never match.
  for (const TimeWrapperController* above = candidate; Engine::IsAlive(above); above = above->parent.Get()) {
    if (above == this || ++steps > kMaxChainLength) {
      Engine::Log::Error(this, "Parent Time Wrapper is below this Time Wrapper");
      return true;
    }
  }
  return false;
}

void TimeWrapperController::ListenTo(TimeWrapperController* newParent) {
  // Detach before parent is overwritten, while the old parent can still be reached.
  if (TimeWrapperController* old = parent.Get())
    old->onTimeScaleChanged.Remove(this, &TimeWrapperController::OnParentTimeScaleChanged);
  parent = newParent;
  if (Engine::IsAlive(newParent)) {
    // Seeds the cache, so a parent destroyed before the first read still leaves its scale.
    _parentScale = newParent->timeScale();
    newParent->onTimeScaleChanged.Add(this, &TimeWrapperController::OnParentTimeScaleChanged);
  }
}

void TimeWrapperController::SetParent(TimeWrapperController* newParent) {
  if (RefuseParent(newParent)) return;
  hasParent = Engine::IsAlive(newParent);
  ListenTo(newParent);
}

TimeWrapperWait TimeWrapperController::WaitForSeconds(float duration) {
  return {StartRoutine(_WaitForSeconds(duration))};
}

Engine::Routine TimeWrapperController::_WaitForSeconds(float amount) {
  const Engine::Ref<TimeWrapperController> self(this);
  // From a start of 5 with amount 2 the wait ends when _time reaches 7. Setting the time back
  // meanwhile lengthens it.
  const float start = _time;
  while (self && self->_time - amount < start) co_await Engine::NextFrame();
}

void TimeWrapperController::OnCreate() {
  Super::OnCreate();
  // A parent set in authored data announces its changes to this wrapper like one given in code.
  TimeWrapperController* authored = parent.Get();
  if (!authored) return;
  if (RefuseParent(authored)) {
    // A loop would recurse for ever on the first read of the scale.
    parent.Reset();
    hasParent = false;
    return;
  }
  ListenTo(authored);
}

void TimeWrapperController::OnAfterFrame() {
  Super::OnAfterFrame();
  _time += deltaTime();
}

void TimeWrapperController::OnDestroyed() {
  Super::OnDestroyed();
  if (TimeWrapperController* current = parent.Get())
    current->onTimeScaleChanged.Remove(this, &TimeWrapperController::OnParentTimeScaleChanged);
}

}  // namespace Tellwick::Kit::Core
