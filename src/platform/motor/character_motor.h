#pragma once
// Kinematic character motor: a capsule moved through a PhysicsWorld by collide-and-slide, with
// ground probing, stability, ledge detection and ground snapping. It has no movement rules of its
// own: each step it asks an ICharacterController for rotation and velocity and reports what it hit.

#include <array>
#include <cstdint>
#include <span>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/motor/character_controller.h"
#include "platform/motor/character_grounding_report.h"
#include "platform/physics/physics_types.h"

namespace Engine {

class PhysicsWorld;
class MotorSystem;

struct CharacterMotorSettings {
  // Capsule along the character's up axis; its center sits capsuleYOffset above the position.
  float capsuleRadius = 0.5f;
  float capsuleHeight = 2.0f;  // tip to tip, at least 2 * radius
  float capsuleYOffset = 1.0f;

  int layer = 0;                 // layer of the motor's own capsule in the physics world
  std::uint64_t userValue = 0;   // user value of that capsule (e.g. the owning component's id)
  std::uint32_t collidableLayers = kAllLayers;  // what the capsule is swept against

  float maxStableSlopeAngle = 60.0f;  // degrees between the up axis and a walkable ground normal
  // Ground within this distance below the capsule counts as found (and a walkable one is landed on).
  float groundDetectionDistance = 0.05f;
  // Keeps a grounded character on the ground where it bends away (downhill, crests).
  bool groundSnapping = true;
  // Largest bend of the ground, in degrees, that snapping follows within one step; where the ground
  // drops away faster, or a ledge bends by more, the character leaves it.
  float maxStableDenivelationAngle = 40.0f;
  bool ledgeHandling = true;
  // How far past a ledge (capsule axis to the edge) the character still stands on it.
  float maxStableDistanceFromLedge = 0.5f;

  int maxMovementIterations = 5;      // sweeps per step; leftover motion is dropped
  int maxDepenetrationIterations = 4;  // push-out passes per step
};

class CharacterMotor {
 public:
  // Creates the motor's capsule in world as a kinematic collider at position/rotation.
  CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings = {},
                 Vector3 position = Vector3::Zero, Quaternion rotation = Quaternion::Identity);
  // Destroys the capsule and leaves its MotorSystem.
  ~CharacterMotor();
  CharacterMotor(const CharacterMotor&) = delete;
  CharacterMotor& operator=(const CharacterMotor&) = delete;

  // Not owned; must outlive the motor or be reset to null first.
  void SetController(ICharacterController* controller) { _controller = controller; }
  ICharacterController* Controller() const { return _controller; }

  // A disabled motor is skipped by its system: no callbacks, no movement. Its capsule stays in the
  // world (SetColliderEnabled switches that).
  void SetEnabled(bool enabled) { _enabled = enabled; }
  bool IsEnabled() const { return _enabled; }
  void SetColliderEnabled(bool enabled);

  // One step: the callbacks and the movement. MotorSystem calls it; a disabled motor or one without
  // a controller does nothing.
  void Step(float deltaTime);

  // --- capsule -------------------------------------------------------------------------------------
  // Takes effect at once; an overlap the new size causes is resolved at the next step.
  void SetCapsuleDimensions(float radius, float height, float yOffset);
  float CapsuleRadius() const { return _settings.capsuleRadius; }
  float CapsuleHeight() const { return _settings.capsuleHeight; }
  float CapsuleYOffset() const { return _settings.capsuleYOffset; }
  ColliderHandle Capsule() const { return _capsule; }
  PhysicsWorld& World() const { return _world; }
  void SetCollidableLayers(std::uint32_t mask) { _settings.collidableLayers = mask; }
  std::uint32_t CollidableLayers() const { return _settings.collidableLayers; }

  // --- pose ----------------------------------------------------------------------------------------
  // Position is the capsule's base point (its center is CapsuleYOffset above it along CharacterUp).
  Vector3 Position() const { return _position; }
  Quaternion Rotation() const { return _rotation; }
  // The pose during a step as the motor works it out; equal to Position/Rotation between steps.
  Vector3 TransientPosition() const { return _transientPosition; }
  Quaternion TransientRotation() const { return _transientRotation; }
  // Teleports: no sweep, the capsule is at the new place for the very next query.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // Axes of the current rotation. During a step they follow the rotation UpdateRotation returned.
  Vector3 CharacterUp() const { return _up; }
  Vector3 CharacterForward() const { return _forward; }
  Vector3 CharacterRight() const { return _right; }

  // --- velocity ------------------------------------------------------------------------------------
  // What the motor moved by in the last step (units per second), after collisions took their part.
  Vector3 BaseVelocity() const { return _baseVelocity; }
  void SetBaseVelocity(Vector3 velocity) { _baseVelocity = velocity; }
  // BaseVelocity plus the velocity of moving ground; the motor does not ride bodies, so the same.
  Vector3 Velocity() const { return _baseVelocity; }

  // --- ground --------------------------------------------------------------------------------------
  const CharacterGroundingReport& GroundingStatus() const { return _grounding; }
  const CharacterGroundingReport& LastGroundingStatus() const { return _lastGrounding; }
  // No ground probing and no snapping for the next `time` seconds (a jump); from the call on, the
  // character no longer moves as grounded.
  void ForceUnground(float time = 0.1f);
  bool MustUnground() const { return _ungroundTime > 0.0f; }
  void SetMaxStableSlopeAngle(float degrees);
  float MaxStableSlopeAngle() const { return _settings.maxStableSlopeAngle; }
  void SetGroundSnapping(bool enabled) { _settings.groundSnapping = enabled; }
  void SetMaxStableDenivelationAngle(float degrees);
  const CharacterMotorSettings& Settings() const { return _settings; }

  // normalized(surfaceNormal x (direction x CharacterUp)): direction laid along the surface.
  Vector3 GetDirectionTangentToSurface(Vector3 direction, Vector3 surfaceNormal) const;
  // Whether a surface with this normal is walkable for the current up axis.
  bool IsStableNormal(Vector3 normal) const { return IsStableNormal(normal, _up); }

  // Colliders the capsule would overlap at position/rotation: collidable layers, triggers ignored,
  // the motor's own capsule and colliders the controller rejects left out. Writes at most
  // results.size() and returns the count.
  int CharacterOverlap(Vector3 position, Quaternion rotation, std::span<ColliderHandle> results);

 private:
  friend class MotorSystem;
  static constexpr int kHitBufferSize = 8;
  static constexpr int kOverlapBufferSize = 8;

  bool IsStableNormal(Vector3 normal, Vector3 up) const;
  bool IsValidCollider(ColliderHandle collider);
  QueryFilter Filter() const;
  Pose CapsulePoseAt(Vector3 position, Quaternion rotation) const;
  void SetTransientRotation(Quaternion rotation);
  void SyncCollider();
  bool Halted() const { return !_enabled; }
  void Finish();

  bool ResolveOverlaps(bool report);
  void ProbeGround();
  void Move(float deltaTime);
  bool SweepFirstBlocking(Vector3 from, Vector3 delta, RaycastHit& hit);
  void EvaluateStability(Vector3 normal, Vector3 point, Vector3 atPosition, Quaternion atRotation, bool probeLedge,
                         HitStabilityReport& report) const;

  PhysicsWorld& _world;
  ICharacterController* _controller = nullptr;
  MotorSystem* _system = nullptr;
  ColliderHandle _capsule;
  CharacterMotorSettings _settings;
  float _maxStableSlopeCosine = 0.5f;
  float _snapDropPerUnit = 0.0f;  // tan of the denivelation angle

  Vector3 _position;
  Quaternion _rotation;
  Vector3 _transientPosition;
  Quaternion _transientRotation;
  Vector3 _up = Vector3::Up;
  Vector3 _forward = Vector3::Forward;
  Vector3 _right = Vector3::Right;
  Vector3 _baseVelocity;

  CharacterGroundingReport _grounding;
  CharacterGroundingReport _lastGrounding;
  float _ungroundTime = 0.0f;
  float _lastMoveLength = 0.0f;  // distance covered by the last step's sweeps
  bool _enabled = true;

  std::array<RaycastHit, kHitBufferSize> _hits{};
  std::array<ColliderHandle, kOverlapBufferSize> _overlaps{};
};

}  // namespace Engine
