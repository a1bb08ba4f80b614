#pragma once
// A character's motor on its scene object: the object's CapsuleCollider (added if missing, with a
// kinematic RigidBody so triggers and contacts see it) is swept through the PhysicsScene's world each
// physics step by a CharacterMotor, and the object's transform takes the motor's pose afterwards.
//
// Every enabled motor on an active object is stepped once per physics step, after the physics sync
// and before the simulation step, in the order the motors were created. A disabled motor or one on
// an inactive object calls nothing and moves nothing. Moving the transform from outside (while the
// object is inactive, say) teleports the motor there when it is next enabled or stepped.
//
// The capsule's sizes are in world units; the object's scale is taken as 1.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/motor/character_controller.h"
#include "platform/motor/character_grounding_report.h"
#include "platform/physics/physics_types.h"

namespace Engine {

class CapsuleCollider;
class CharacterMotor;
class Collider;
class MotorSceneSystem;

class KinematicCharacterMotor final : public Behaviour {
  ENGINE_OBJECT(KinematicCharacterMotor, "Engine.KinematicCharacterMotor", Behaviour)
 public:
  // Between PhysicsScene::kSyncOrder and PhysicsScene::kStepOrder.
  static constexpr int kSystemOrder = 0;

  KinematicCharacterMotor();
  ~KinematicCharacterMotor() override;

  static void DeclareFields(Fields<KinematicCharacterMotor>& f) {
    f.Add("capsuleRadius", &KinematicCharacterMotor::_capsuleRadius);
    f.Add("capsuleHeight", &KinematicCharacterMotor::_capsuleHeight);
    f.Add("capsuleYOffset", &KinematicCharacterMotor::_capsuleYOffset);
    f.Add("collidableLayers", &KinematicCharacterMotor::_collidableLayers);
    f.Add("maxStableSlopeAngle", &KinematicCharacterMotor::_maxStableSlopeAngle);
    f.Add("groundDetectionDistance", &KinematicCharacterMotor::_groundDetectionDistance);
    f.Add("groundSnapping", &KinematicCharacterMotor::_groundSnapping);
    f.Add("maxStableDenivelationAngle", &KinematicCharacterMotor::_maxStableDenivelationAngle);
    f.Add("ledgeHandling", &KinematicCharacterMotor::_ledgeHandling);
    f.Add("maxStableDistanceFromLedge", &KinematicCharacterMotor::_maxStableDistanceFromLedge);
    f.Add("maxMovementIterations", &KinematicCharacterMotor::_maxMovementIterations);
    f.Add("maxDepenetrationIterations", &KinematicCharacterMotor::_maxDepenetrationIterations);
  }

  // --- controller ----------------------------------------------------------------------------------
  // Not owned; reset it to null before the controller goes away. Callbacks name colliders by
  // handle: ColliderOf turns one into its component.
  void SetController(ICharacterController* controller);
  ICharacterController* Controller() const { return _controller; }
  Collider* ColliderOf(ColliderHandle handle) const;

  // --- capsule -------------------------------------------------------------------------------------
  // Radius, tip-to-tip height (at least 2 * radius) and the height of the capsule's center above
  // the object's position. Takes effect at once; an overlap it causes is resolved at the next step.
  void SetCapsuleDimensions(float radius, float height, float yOffset);
  float CapsuleRadius() const { return _capsuleRadius; }
  float CapsuleHeight() const { return _capsuleHeight; }
  float CapsuleYOffset() const { return _capsuleYOffset; }
  // The object's capsule collider; null before the component was first active.
  CapsuleCollider* Capsule() const { return _capsule; }

  // --- settings ------------------------------------------------------------------------------------
  // Layers the capsule is swept against (and CharacterOverlap tests).
  LayerMask CollidableLayers() const { return _collidableLayers; }
  void SetCollidableLayers(LayerMask layers);
  // Degrees between the up axis and the steepest walkable ground normal.
  float MaxStableSlopeAngle() const { return _maxStableSlopeAngle; }
  void SetMaxStableSlopeAngle(float degrees);
  // Ground within this distance below the capsule counts as found.
  float GroundDetectionDistance() const { return _groundDetectionDistance; }
  void SetGroundDetectionDistance(float distance);
  // Keeps a grounded character on ground that bends away (downhill, small crests).
  bool GroundSnapping() const { return _groundSnapping; }
  void SetGroundSnapping(bool enabled);
  // Largest bend of the ground (degrees) that snapping follows; more is a ledge.
  float MaxStableDenivelationAngle() const { return _maxStableDenivelationAngle; }
  void SetMaxStableDenivelationAngle(float degrees);
  bool LedgeHandling() const { return _ledgeHandling; }
  void SetLedgeHandling(bool enabled);
  // How far past a ledge (capsule axis to the edge) the character still stands on it.
  float MaxStableDistanceFromLedge() const { return _maxStableDistanceFromLedge; }
  void SetMaxStableDistanceFromLedge(float distance);
  // Sweeps per step (leftover motion is dropped) and push-out passes per step.
  int MaxMovementIterations() const { return _maxMovementIterations; }
  void SetMaxMovementIterations(int iterations);
  int MaxDepenetrationIterations() const { return _maxDepenetrationIterations; }
  void SetMaxDepenetrationIterations(int iterations);

  // --- pose ----------------------------------------------------------------------------------------
  // Position is the capsule's base point; during a step the transient pose is the one being worked
  // out, between steps it equals the committed pose (and the transform).
  Vector3 TransientPosition() const;
  Quaternion TransientRotation() const;
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Teleports the motor and the transform: no sweep, queries see the capsule there at once.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // Axes of the motor's rotation. Inside UpdateRotation they still show the rotation from before
  // it; from UpdateVelocity on they follow the rotation it produced.
  Vector3 CharacterUp() const;
  Vector3 CharacterForward() const;
  Vector3 CharacterRight() const;

  // --- velocity ------------------------------------------------------------------------------------
  // The velocity the motor moved by in the last step, after collisions took their part.
  Vector3 BaseVelocity() const;
  void SetBaseVelocity(Vector3 velocity);
  // BaseVelocity plus that of moving ground; the motor rides no bodies, so equal to BaseVelocity.
  Vector3 Velocity() const;

  // --- ground --------------------------------------------------------------------------------------
  const CharacterGroundingReport& GroundingStatus() const;
  const CharacterGroundingReport& LastGroundingStatus() const;
  // No ground probing and no snapping for the next `time` seconds.
  void ForceUnground(float time = 0.1f);
  bool MustUnground() const;
  // normalized(surfaceNormal x (direction x CharacterUp)).
  Vector3 GetDirectionTangentToSurface(Vector3 direction, Vector3 surfaceNormal) const;
  bool IsStableNormal(Vector3 normal) const;

  // Colliders the capsule would overlap at position/rotation: collidable layers only, triggers,
  // the motor's own capsule and colliders the controller rejects left out. Writes at most
  // results.size() and returns the count.
  int CharacterOverlap(Vector3 position, Quaternion rotation, std::span<Collider*> results);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class MotorSceneSystem;

  CharacterMotor& Motor() const;
  void BindCapsule();
  void WriteCapsuleCollider();
  void TakeTransformPose();
  void WriteTransform();
  void Step(float deltaTime);

  float _capsuleRadius = 0.5f;
  float _capsuleHeight = 2.0f;
  float _capsuleYOffset = 1.0f;
  LayerMask _collidableLayers = LayerMask::Everything();
  float _maxStableSlopeAngle = 60.0f;
  float _groundDetectionDistance = 0.05f;
  bool _groundSnapping = true;
  float _maxStableDenivelationAngle = 40.0f;
  bool _ledgeHandling = true;
  float _maxStableDistanceFromLedge = 0.5f;
  std::int32_t _maxMovementIterations = 5;
  std::int32_t _maxDepenetrationIterations = 4;

  ICharacterController* _controller = nullptr;
  CapsuleCollider* _capsule = nullptr;
  // Made on first use from the authored fields (the world is the PhysicsScene's).
  mutable std::unique_ptr<CharacterMotor> _motor;
  std::vector<ColliderHandle> _overlapScratch;
  std::uint32_t _writtenPoseVersion = 0;
  bool _poseWritten = false;
  bool _registered = false;
};

}  // namespace Engine
