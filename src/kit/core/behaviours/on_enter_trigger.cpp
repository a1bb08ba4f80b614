/*
 * Times how long a matching collider has been inside by using the component's own enabled flag as
 * the timer switch: entry stores the time and enables, while exit or expiry disables. It starts
 * out disabled, and relies on trigger contacts still arriving in that state.
 */
#include "kit/core/behaviours/on_enter_trigger.h"

#include "kit/core/utils/utils.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Core {

void OnEnterTrigger::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  SetEnabled(false);
}

void OnEnterTrigger::OnFrame() {
  Behaviour::OnFrame();
  // With a delay of 0.5 and an entry at 10.0, a frame at exactly 10.5 still waits.
  if (Engine::Time::GameTime() - enterTime > delay) {
    SetEnabled(false);
    onThresholdReached.Raise();
  }
}

void OnEnterTrigger::OnTriggerContactBegin(Engine::Collider& other) {
  Behaviour::OnTriggerContactBegin(other);
  if (!Matches(other)) return;
  playerInTrigger = true;
  enterTime = Engine::Time::GameTime();
  SetEnabled(true);
}

void OnEnterTrigger::OnTriggerContactEnd(Engine::Collider& other) {
  Behaviour::OnTriggerContactEnd(other);
  if (!Matches(other)) return;
  playerInTrigger = false;
  SetEnabled(false);
  onExit.Raise();
}

bool OnEnterTrigger::Matches(const Engine::Collider& other) const {
  return Utils::LayerInMask(other.GetSceneObject()->GetLayer(), mask);
}

}  // namespace Tellwick::Kit::Core
