#pragma once
// The movement rules a CharacterMotor asks for each step, and the reports it hands them.

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

// How the motor judged one surface it touched. Controllers may change it in
// ProcessHitStabilityReport (or the hit callbacks); the motor acts on the edited report.
struct HitStabilityReport {
  bool isStable = false;  // the character may stand on it
  // Surfaces just beside the contact, found only when the contact is off the capsule axis: the
  // inner one between the contact and the axis, the outer one on the far side of the contact.
  bool foundInnerNormal = false;
  Vector3 innerNormal;
  bool foundOuterNormal = false;
  Vector3 outerNormal;
  // Walkable on one side of the contact and not on the other (it falls away or is too steep), or
  // bent by more than the motor's maximum denivelation angle. Ground snapping stops at a ledge.
  bool ledgeDetected = false;
  float distanceFromLedge = 0.0f;  // capsule axis to the contact, across the up axis
};

// Implemented by whoever owns a character's movement rules. Within one motor step the callbacks
// run in this order (each at most once unless stated):
//   BeforeCharacterUpdate
//   OnDiscreteCollisionDetected   once per collider the capsule overlaps at the start (then pushed out)
//   ProcessHitStabilityReport, OnGroundHit   for the ground found below, if any
//   PostGroundingUpdate           the grounding report of this step is final
//   UpdateRotation                the motor takes the rotation, then CharacterUp/Forward follow it
//   UpdateVelocity
//   ProcessHitStabilityReport, OnMovementHit   once per blocking hit while moving
//   AfterCharacterUpdate
// IsColliderValidForCollisions may be asked at any point of the step. Disabling the motor from a
// callback ends its step after that callback. Callbacks must not create or destroy colliders.
class ICharacterController {
 public:
  virtual ~ICharacterController() = default;

  virtual void BeforeCharacterUpdate(float deltaTime) {}
  virtual void OnDiscreteCollisionDetected(ColliderHandle collider) {}
  // atCharacterPosition/Rotation: the motor's pose at the moment of the hit.
  virtual void ProcessHitStabilityReport(ColliderHandle collider, Vector3 hitNormal, Vector3 hitPoint,
                                         Vector3 atCharacterPosition, Quaternion atCharacterRotation,
                                         HitStabilityReport& report) {}
  virtual void OnGroundHit(ColliderHandle collider, Vector3 hitNormal, Vector3 hitPoint,
                           HitStabilityReport& report) {}
  virtual void PostGroundingUpdate(float deltaTime) {}
  // Rewrite currentRotation with the rotation the motor takes this step.
  virtual void UpdateRotation(Quaternion& currentRotation, float deltaTime) = 0;
  // Rewrite currentVelocity (units per second) with the velocity the motor moves by this step.
  virtual void UpdateVelocity(Vector3& currentVelocity, float deltaTime) = 0;
  // hitNormal faces the character; hitPoint is on the other collider's surface.
  virtual void OnMovementHit(ColliderHandle collider, Vector3 hitNormal, Vector3 hitPoint,
                             HitStabilityReport& report) {}
  virtual void AfterCharacterUpdate(float deltaTime) {}
  // False lets the capsule pass through the collider (no blocking, no ground, no overlap).
  virtual bool IsColliderValidForCollisions(ColliderHandle collider) { return true; }
};

}  // namespace Engine
