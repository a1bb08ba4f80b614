#pragma once
// Turns the engine's collision contacts into an event.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"
#include "platform/physics_scene/collision.h"

namespace Tellwick::Kit::Core {

class CollisionController : public Engine::Behaviour {
  ENGINE_OBJECT(CollisionController, "Tellwick.Kit.Core.CollisionController", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<CollisionController>&) {}

  // The relay and the engine's record of the contact, valid only while the event is raised.
  Engine::Event<CollisionController*, const Engine::Collision&> onCollisionEnter;

  void OnCollisionContactBegin(const Engine::Collision& collision) override {
    Behaviour::OnCollisionContactBegin(collision);
    onCollisionEnter.Raise(this, collision);
  }
};

}  // namespace Tellwick::Kit::Core
