#pragma once
// An upright capsule that its owner moves by displacements through the running physics scene:
// collide-and-slide, with the step height and slope limit of its fields. It moves only when Move is
// called; nothing pushes it and gravity is the owner's business. A collider on the same object is
// the character's own and never blocks it.

#include <optional>

#include "platform/character/capsule_mover.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/math/vector3.h"

namespace Engine {

class CapsuleCharacterController final : public Behaviour {
  ENGINE_OBJECT(CapsuleCharacterController, "Engine.CapsuleCharacterController", Behaviour)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  Vector3 center{0.0f, 1.0f, 0.0f};  // capsule centre relative to the object's position, world axes
  float skinWidth = 0.08f;
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  LayerMask collidableLayers = LayerMask::Everything();

  static void DeclareFields(Fields<CapsuleCharacterController>& f) {
    f.Add("radius", &CapsuleCharacterController::radius);
    f.Add("height", &CapsuleCharacterController::height);
    f.Add("center", &CapsuleCharacterController::center);
    f.Add("skinWidth", &CapsuleCharacterController::skinWidth);
    f.Add("slopeLimit", &CapsuleCharacterController::slopeLimit);
    f.Add("stepOffset", &CapsuleCharacterController::stepOffset);
    f.Add("collidableLayers", &CapsuleCharacterController::collidableLayers);
  }

  // Moves the object by displacement (world units) as far as the scene lets it; returns where the
  // capsule touched. A disabled controller or one on an inactive object does not move.
  CollisionFlags Move(Vector3 displacement);
  CollisionFlags Flags() const { return _flags; }
  // Whether the last move ended on something beneath the capsule.
  bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
  // The displacement the last move made.
  Vector3 LastMotion() const { return _lastMotion; }

  void OnDisabled() override;

 private:
  CapsuleMoverSettings Settings() const;

  std::optional<CapsuleMover> _mover;
  CollisionFlags _flags = CollisionFlags::None;
  Vector3 _lastMotion;
};

}  // namespace Engine
