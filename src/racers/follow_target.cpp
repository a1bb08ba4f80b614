/*
 * Keeps a detached transform on the racer's motor: the start hook caches and unparents it, then
 * Follow writes the motor's pose to it in each physics step, or leaves it where it is while a link
 * is missing.
 */
#include "racers/follow_target.h"

#include "racers/character_motor_controller.h"

namespace Mossbank::Galeway {

void FollowTarget::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (entity) rb = entity->rb;
  thisTransform = GetTransform();
  // Without a parent, the racer's own movement no longer carries this transform along, so its pose
  // changes only when Follow writes it.
  thisTransform->SetParent(nullptr, true);
}

void FollowTarget::OnPhysicsStep() {
  Behaviour::OnPhysicsStep();
  Follow();
}

void FollowTarget::Follow() {
  Entity* racer = entity.Get();
  CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  if (!controller || !controller->Motor || !thisTransform) return;
  const Engine::Transform* motorTransform = controller->Motor->GetTransform();
  thisTransform->SetPositionAndRotation(motorTransform->GetPosition(), motorTransform->GetRotation());
}

}  // namespace Mossbank::Galeway
