#pragma once
// Raises onThresholdReached once a collider on a layer in mask has stayed inside the trigger for
// longer than delay seconds of game time. The per-frame step runs only while such a wait is pending.
// Leaving before the delay has run out cancels the wait, so the event means "stayed", never
// "passed through".

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/events/event.h"
#include "platform/physics_scene/collider.h"

namespace Tellwick::Kit::Core {

class OnEnterTrigger : public Engine::Behaviour {
  ENGINE_OBJECT(OnEnterTrigger, "Tellwick.Kit.Core.OnEnterTrigger", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<OnEnterTrigger>& f) {
    f.Add("delay", &OnEnterTrigger::delay);
    f.Add("playerInTrigger", &OnEnterTrigger::playerInTrigger);
    f.Add("enterTime", &OnEnterTrigger::enterTime);
    f.Add("mask", &OnEnterTrigger::mask);
  }

  Engine::Event<> onThresholdReached;
  Engine::Event<> onExit;
  float delay = 0.5f;  // seconds
  bool playerInTrigger = false;
  float enterTime = 0.0f;  // game time of the latest matching entry
  Engine::LayerMask mask;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnTriggerContactBegin(Engine::Collider& other) override;
  void OnTriggerContactEnd(Engine::Collider& other) override;

 private:
  bool Matches(const Engine::Collider& other) const;
};

}  // namespace Tellwick::Kit::Core
