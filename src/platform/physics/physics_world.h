#pragma once
// One physics scene: colliders and rigid bodies by handle, joints, a layer collision matrix, contact
// events after each fixed step, and allocation-free queries that write into caller buffers.
//
// Sections: settings and stepping · colliders · rigid bodies · joints · queries · character sweeps.
//
// Everything runs on the calling thread; queries are const but use scratch state, so one world must
// not be queried from two threads at once. Changes (pose, enable, layer, shape) are visible to the very
// next query; contacts see them at the next Step.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider_desc.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_event.h"
#include "platform/physics/joint_desc.h"
#include "platform/physics/physics_types.h"

namespace Engine {

struct PhysicsWorldSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;  // the default behind TriggerQuery::WorldDefault
  int expectedColliders = 1024;    // capacity reserved up front so steady steps never allocate
  // Queries in a row near one spot share one broadphase walk; off, each query walks the physics
  // library's broadphase itself (the reference the shared walk is checked against).
  bool shareQueryCandidates = true;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- settings and stepping -------------------------------------------------------------------

  void SetGravity(Vector3 gravity);
  Vector3 Gravity() const;
  void SetQueriesHitTriggers(bool hit);
  bool QueriesHitTriggers() const;
  // Whether colliders on layers a and b generate contacts (symmetric). Default: all pairs collide.
  // Queries are not affected; they use their own mask.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  // Advances the simulation by one fixed step of dt seconds, then records this step's events.
  void Step(float dt);
  // The events of the last Step, sorted by (a.index, b.index), exits before enters within a pair.
  // Valid until the next Step.
  const std::vector<ContactEvent>& Events() const;
  // Simulated bodies that were awake during the last Step, by handle index: the ones whose pose
  // the owner should copy back.
  const std::vector<ColliderHandle>& AwakeBodies() const;

  // --- colliders ---------------------------------------------------------------------------------

  // Returns a null handle (and logs) when the shape data is unusable.
  ColliderHandle CreateCollider(const ColliderDesc& desc);
  // Shortcut for a terrain: a heightfield collider with its grid corner at position.
  ColliderHandle CreateTerrainCollider(const HeightfieldShape& grid, Vector3 position, int layer,
                                       std::uint64_t userValue = 0);
  // Destroys the collider and every joint on it. Stale handles are ignored.
  void DestroyCollider(ColliderHandle collider);
  bool IsValid(ColliderHandle collider) const;
  int ColliderCount() const;

  // Teleports the collider (a kinematic body gets no velocity from it).
  void SetPose(ColliderHandle collider, const Pose& pose);
  void SetPosition(ColliderHandle collider, Vector3 position);
  void SetRotation(ColliderHandle collider, Quaternion rotation);
  // Kinematic bodies: moves there during the next Step, pushing simulated bodies on the way (the
  // velocity comes from the move). Queries see the new pose at once. Others: same as SetPose.
  void MoveKinematic(ColliderHandle collider, const Pose& pose);
  // For simulated bodies this is the pose the last Step produced.
  Pose GetPose(ColliderHandle collider) const;

  // A disabled collider takes no part in contacts or queries; its body keeps its state.
  void SetEnabled(ColliderHandle collider, bool enabled);
  bool IsEnabled(ColliderHandle collider) const;
  void SetLayer(ColliderHandle collider, int layer);
  int GetLayer(ColliderHandle collider) const;
  void SetTrigger(ColliderHandle collider, bool isTrigger);
  bool IsTrigger(ColliderHandle collider) const;
  void SetUserValue(ColliderHandle collider, std::uint64_t value);
  std::uint64_t GetUserValue(ColliderHandle collider) const;
  // Replaces the shape (e.g. a capsule resized at run time). False, nothing changed, when the new
  // shape is unusable or cannot be simulated on a simulated body.
  bool SetShape(ColliderHandle collider, const ColliderShape& shape);
  ShapeType GetShapeType(ColliderHandle collider) const;
  // New heights for a heightfield collider, same layout as at creation. False when the collider is
  // not a heightfield or the count differs.
  bool SetHeightfieldHeights(ColliderHandle collider, std::span<const float> heights);

  // --- rigid bodies ------------------------------------------------------------------------------

  // Meshes and heightfields cannot become Simulated: logged, type unchanged, false returned.
  bool SetBodyType(ColliderHandle collider, BodyType type);
  BodyType GetBodyType(ColliderHandle collider) const;
  void SetMass(ColliderHandle collider, float mass);
  float GetMass(ColliderHandle collider) const;
  void SetLinearVelocity(ColliderHandle collider, Vector3 velocity);
  Vector3 GetLinearVelocity(ColliderHandle collider) const;
  // Radians per second.
  void SetAngularVelocity(ColliderHandle collider, Vector3 velocity);
  Vector3 GetAngularVelocity(ColliderHandle collider) const;
  // A force acting through the next Step only (newtons, at the center of mass).
  void AddForce(ColliderHandle collider, Vector3 force);
  void AddTorque(ColliderHandle collider, Vector3 torque);
  // An instant change of momentum (newton seconds), at the center of mass or at a world point.
  void AddImpulse(ColliderHandle collider, Vector3 impulse);
  void AddImpulseAtPoint(ColliderHandle collider, Vector3 impulse, Vector3 worldPoint);
  void SetDamping(ColliderHandle collider, float linear, float angular);
  void Sleep(ColliderHandle collider);
  void WakeUp(ColliderHandle collider);
  bool IsSleeping(ColliderHandle collider) const;

  // --- joints ------------------------------------------------------------------------------------

  // Joins two distinct valid colliders (any body type; a ragdoll's are simulated). A joint acts
  // while both colliders are enabled. Invalid input gives a null handle (logged).
  JointHandle CreateConeTwistJoint(const ConeTwistJointDesc& desc);
  JointHandle CreateHingeJoint(const HingeJointDesc& desc);
  void DestroyJoint(JointHandle joint);
  bool IsValid(JointHandle joint) const;

  // --- queries -----------------------------------------------------------------------------------
  // direction need not be unit length (a zero direction finds nothing). maxDistance may be
  // Math::Infinity. The *All variants keep the nearest hits that fit, sorted by distance, ties by
  // handle index, one hit per collider. Colliders on layers outside the mask are never tested.

  bool Raycast(Vector3 origin, Vector3 direction, QueryHit& hit, float maxDistance = Math::Infinity,
               const QueryFilter& filter = {}) const;
  HitCount RaycastAll(Vector3 origin, Vector3 direction, std::span<QueryHit> hits,
                      float maxDistance = Math::Infinity, const QueryFilter& filter = {}) const;

  bool SphereCast(Vector3 origin, float radius, Vector3 direction, QueryHit& hit,
                  float maxDistance = Math::Infinity, const QueryFilter& filter = {}) const;
  HitCount SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<QueryHit> hits,
                         float maxDistance = Math::Infinity, const QueryFilter& filter = {}) const;

  bool BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction, QueryHit& hit,
               float maxDistance = Math::Infinity, const QueryFilter& filter = {}) const;
  HitCount BoxCastAll(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction,
                      std::span<QueryHit> hits, float maxDistance = Math::Infinity,
                      const QueryFilter& filter = {}) const;

  // Any query shape, swept without rotation from pose along direction.
  bool ShapeCast(const QueryShape& shape, const Pose& pose, Vector3 direction, QueryHit& hit,
                 float maxDistance = Math::Infinity, const QueryFilter& filter = {}) const;
  HitCount ShapeCastAll(const QueryShape& shape, const Pose& pose, Vector3 direction,
                        std::span<QueryHit> hits, float maxDistance = Math::Infinity,
                        const QueryFilter& filter = {}) const;

  // Colliders overlapping the shape (touching counts), sorted by handle index.
  HitCount OverlapSphere(Vector3 center, float radius, std::span<ColliderHandle> colliders,
                         const QueryFilter& filter = {}) const;
  HitCount OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                      std::span<ColliderHandle> colliders, const QueryFilter& filter = {}) const;
  HitCount OverlapCapsule(const CapsuleShape& capsule, const Pose& pose, std::span<ColliderHandle> colliders,
                          const QueryFilter& filter = {}) const;
  HitCount OverlapShape(const QueryShape& shape, const Pose& pose, std::span<ColliderHandle> colliders,
                        const QueryFilter& filter = {}) const;

  // Colliders whose broadphase bounds (a little larger than their shapes) overlap the world-space box,
  // by the filter as for queries (skipHeightfields included); sorted by handle index. A cheap test
  // that an exact query of that region may find something.
  HitCount OverlapBounds(Vector3 boundsMin, Vector3 boundsMax, std::span<ColliderHandle> colliders,
                         const QueryFilter& filter = {}) const;

  // --- terrain ------------------------------------------------------------------------------------
  // For callers that test terrain grids themselves (a character motor's capsule, with
  // QueryFilter::skipHeightfields on its other queries).

  // Heightfield colliders whose bounds overlap the world-space box, by layer mask, trigger setting and
  // ignore handle as for queries; sorted by handle index.
  HitCount OverlapHeightfields(Vector3 boundsMin, Vector3 boundsMax, std::span<ColliderHandle> colliders,
                               const QueryFilter& filter = {}) const;
  // Calls visit for every triangle of the heightfield whose cell overlaps the world-space box (by its
  // cell's height range too), in world space, row by row; the same triangles rays and contacts meet.
  using TriangleVisitor = void (*)(const Triangle& triangle, void* context);
  void VisitHeightfieldTriangles(ColliderHandle heightfield, Vector3 boundsMin, Vector3 boundsMax,
                                 TriangleVisitor visit, void* context) const;

  // --- character sweeps --------------------------------------------------------------------------
  // What a kinematic character motor needs. Pass TriggerQuery::Ignore and the motor's own
  // capsule as filter.ignore.

  // Sweeps the capsule (fixed rotation) from from.position to toPosition. A collider the capsule
  // already overlaps at from reports distance 0 and normal -direction.
  bool CapsuleSweep(const CapsuleShape& capsule, const Pose& from, Vector3 toPosition, QueryHit& hit,
                    const QueryFilter& filter) const;
  HitCount CapsuleSweepAll(const CapsuleShape& capsule, const Pose& from, Vector3 toPosition,
                           std::span<QueryHit> hits, const QueryFilter& filter) const;
  // How to move the shape at pose out of the collider (at the collider's current pose): the unit
  // direction and the distance along it. False when they do not overlap (or the handle is invalid).
  // Against meshes and heightfields this resolves the deepest triangle; call again after moving.
  bool ComputePenetration(const QueryShape& shape, const Pose& pose, ColliderHandle other, Vector3& direction,
                          float& distance) const;

  struct Impl;  // defined in physics_world_impl.h, private to this module

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
