#pragma once
// Kinematic character motor: a capsule moved through a PhysicsWorld by collide-and-slide, with
// ground probing, stability, ledge detection and ground snapping. It has no movement rules of its
// own: each step it asks an ICharacterController for rotation and velocity and reports what it hit.
//
// The capsule keeps a small gap to everything it rests on or slides along and starts each step by
// pushing itself out of whatever moved into it; terrain grids are tested exactly by the motor itself
// rather than through the physics world's convex sweeps, which are far slower against triangles.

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

  // Layer and user value of the capsule the motor makes itself (an adopted capsule keeps its own).
  int layer = 0;
  std::uint64_t userValue = 0;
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

  int maxMovementIterations = 5;       // sweeps per step; leftover motion is dropped
  int maxDepenetrationIterations = 4;  // push-out passes per step
};

class CharacterMotor {
 public:
  // Creates the motor's capsule in world as a kinematic collider at position/rotation.
  CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings = {},
                 Vector3 position = Vector3::Zero, Quaternion rotation = Quaternion::Identity);
  // Uses an existing collider of world as the capsule (e.g. a scene object's capsule component):
  // the motor gives it its shape and pose but never destroys it. A null handle is allowed until
  // SetCapsule binds one.
  CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings, ColliderHandle capsule,
                 Vector3 position = Vector3::Zero, Quaternion rotation = Quaternion::Identity);
  // Destroys the capsule if the motor made it, and leaves its MotorSystem.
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
  // Binds another existing collider as the capsule (not owned) and gives it the motor's shape and
  // pose. A capsule the motor made itself is destroyed first.
  void SetCapsule(ColliderHandle capsule);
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
  void SetGroundDetectionDistance(float distance);
  void SetLedgeHandling(bool enabled) { _settings.ledgeHandling = enabled; }
  void SetMaxStableDistanceFromLedge(float distance);
  void SetMaxMovementIterations(int iterations);
  void SetMaxDepenetrationIterations(int iterations);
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
  // What the capsule meets: Filter for rays, BodyFilter (terrain grids left out) for the capsule's
  // own sweeps and overlaps, which test terrain themselves (character_motor_terrain.cpp).
  QueryFilter Filter() const;
  QueryFilter BodyFilter() const;
  // Whether anything BodyFilter lets through has bounds in the box: most of a racer's steps meet
  // only terrain, and this is far cheaper than the exact queries it saves.
  bool BodiesNear(Vector3 boundsMin, Vector3 boundsMax) const;
  Pose CapsulePoseAt(Vector3 position, Quaternion rotation) const;
  void SetTransientRotation(Quaternion rotation);
  // Teleports the capsule to the committed pose; MoveCollider moves it there as a kinematic body
  // (simulated bodies it pushes get its velocity).
  void SyncCollider();
  void MoveCollider();
  bool Halted() const { return !_enabled; }
  void Finish();
  void Init();

  // report: tell the controller about real overlaps. withinSkin: also push out of surfaces that are
  // merely closer than the skin gap (where sweeps already report a hit at distance 0).
  bool ResolveOverlaps(bool report, bool withinSkin);
  void ProbeGround();
  void Move(float deltaTime);
  bool SweepFirstBlocking(Vector3 from, Vector3 delta, QueryHit& hit);
  bool RefineNormal(QueryHit& hit) const;
  // --- terrain grids, tested exactly (character_motor_terrain.cpp) ---
  // The valid terrain colliders near the box into _terrains; returns the count.
  int NearbyTerrains(Vector3 boundsMin, Vector3 boundsMax);
  // The nearest terrain contact of the capsule at pose moving along the unit direction.
  bool SweepTerrain(const Pose& pose, Vector3 direction, float length, QueryHit& hit);
  // Where the capsule at pose comes closer than detectRadius to the terrain: the way out that leaves
  // pushRadius of clearance (the deepest triangle's).
  bool TerrainPenetration(ColliderHandle terrain, const Pose& pose, float detectRadius, float pushRadius,
                          Vector3& direction, float& distance) const;

  // onFace: the contact is on a face, not an edge (RefineNormal).
  void EvaluateStability(Vector3 normal, Vector3 point, Vector3 atPosition, Quaternion atRotation,
                         bool probeLedge, bool onFace, HitStabilityReport& report) const;

  PhysicsWorld& _world;
  ICharacterController* _controller = nullptr;
  MotorSystem* _system = nullptr;
  ColliderHandle _capsule;
  bool _ownsCapsule = true;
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

  std::array<QueryHit, kHitBufferSize> _hits{};
  std::array<ColliderHandle, kOverlapBufferSize> _overlaps{};
  static constexpr int kTerrainBufferSize = 8;
  std::array<ColliderHandle, kTerrainBufferSize> _terrains{};
};

}  // namespace Engine
