/*
 * Carries a scene object through the physics world by handing its position to a capsule mover and
 * writing the result back to the transform. The settings are rebuilt from the fields for each
 * move, so a changed field counts from the next one. The mover itself is kept, because the ground
 * it remembers from one move decides whether the next may step up.
 */
#include "platform/character_scene/capsule_character_controller.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"

namespace Engine {

CapsuleMoverSettings CapsuleCharacterController::Settings() const {
  CapsuleMoverSettings s;
  s.radius = radius;
  s.height = height;
  s.center = center;
  s.skinWidth = skinWidth;
  s.slopeLimit = slopeLimit;
  s.stepOffset = stepOffset;
  s.layerMask = collidableLayers.value;
  if (const Collider* own = GetSceneObject()->GetComponent<Collider>()) s.ignore = own->Handle();
  return s;
}

CollisionFlags CapsuleCharacterController::Move(Vector3 displacement) {
  if (!IsActiveAndEnabled()) return CollisionFlags::None;
  PhysicsScene& scene = PhysicsScene::Get();
  // Colliders moved since the last sync must be where their transforms say.
  scene.SyncDirty();
  if (!_mover) _mover.emplace(scene.World());
  Transform* transform = GetTransform();
  const Vector3 start = transform->GetPosition();
  Vector3 position = start;
  _flags = _mover->Move(Settings(), position, displacement);
  // Includes any push out of an overlap, so it can be non-zero even for a zero displacement.
  _lastMotion = position - start;
  transform->SetPosition(position);
  return _flags;
}

void CapsuleCharacterController::OnDisabled() {
  Behaviour::OnDisabled();
  // Enabled again it may be anywhere: it starts in the air.
  if (_mover) _mover->Reset();
  _flags = CollisionFlags::None;
}

}  // namespace Engine
