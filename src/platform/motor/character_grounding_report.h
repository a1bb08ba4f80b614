#pragma once
// What a CharacterMotor found below the capsule in one step.

#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

struct CharacterGroundingReport {
  bool foundAnyGround = false;     // something walkable or not within reach below the capsule
  bool isStableOnGround = false;   // standing: the ground is walkable (ledges: close enough to it)
  bool snappingPrevented = false;  // on a ledge: the motor did not pull the capsule down this step
  // Faces the character. Without ground: in the step that leaves stable ground, the normal of the
  // ground left; zero otherwise.
  Vector3 groundNormal;
  // At a ledge the surfaces just beside the contact, on the capsule axis's side (inner) and beyond
  // it (outer); elsewhere groundNormal.
  Vector3 innerGroundNormal;
  Vector3 outerGroundNormal;
  Vector3 groundPoint;
  ColliderHandle groundCollider;
};

}  // namespace Engine
