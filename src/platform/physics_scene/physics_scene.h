#pragma once
// The physics world of the running game, tied to scene objects: colliders follow their transforms,
// simulated bodies write their pose back, contacts reach behaviours after each step, and queries
// report components. One per runtime.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/core/runtime.h"
#include "platform/math/scalar_math.h"
#include "platform/physics/physics_world.h"

namespace Engine {

class Collider;
class RigidBody;
class Transform;

struct PhysicsHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;  // 0 when the cast shape overlapped the collider at its start
};

class PhysicsScene final : public RuntimeService {
 public:
  // Physics systems run around the motors: sync (before), step and contacts (after).
  static constexpr int kSyncOrder = -1000;
  static constexpr int kStepOrder = 1000;

  PhysicsScene();
  ~PhysicsScene() override;

  // The physics scene of the current runtime, created on first use.
  static PhysicsScene& Get();

  PhysicsWorld& World() { return _world; }
  // Applies pending transform changes to their colliders; every query does this first.
  void SyncDirty();
  // Advances the world one fixed step, writes simulated poses back and delivers contacts.
  void Step(float dt);

  // The collider component a world handle belongs to, or null.
  Collider* ColliderOf(ColliderHandle handle) const;
  PhysicsHit ToHit(const QueryHit& hit) const;
  // Scratch for queries converting into caller buffers; grows only when a caller's buffer does.
  std::span<QueryHit> RawHits(std::size_t count);
  std::span<ColliderHandle> RawColliders(std::size_t count);

  static std::uint64_t UserValueOf(const Object* object);
  static Object* ObjectFromUserValue(std::uint64_t value);

  // Internal: collider components register and unregister here.
  void Create(Collider& collider);
  void Destroy(Collider& collider);
  void Refresh(Collider& collider);
  std::size_t DirtyCount() const { return _dirty.size(); }

 private:
  class SyncSystem;
  class StepSystem;
  static void OnPoseChanged(Transform* transform, void* context);
  void SyncCollider(Collider& collider);
  void WriteBack();
  void Dispatch();

  PhysicsWorld _world;
  std::vector<ObjectHandle> _dirty;  // transforms whose colliders must follow
  std::vector<QueryHit> _rawHits;
  std::vector<ColliderHandle> _rawColliders;
  std::vector<ObjectHandle> _receivers;
  std::vector<std::pair<int, ColliderHandle>> _writeBack;
  Transform* _writingBack = nullptr;
  std::unique_ptr<SyncSystem> _syncSystem;
  std::unique_ptr<StepSystem> _stepSystem;
};

// Queries of the current physics scene. Masks select layers; triggers per the interaction setting.
namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, PhysicsHit& hit, float maxDistance = Math::Infinity,
             LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::WorldDefault);
int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<PhysicsHit> hits,
                    float maxDistance = Math::Infinity, LayerMask mask = LayerMask::Everything(),
                    TriggerQuery triggers = TriggerQuery::WorldDefault);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, PhysicsHit& hit,
                float maxDistance = Math::Infinity, LayerMask mask = LayerMask::Everything(),
                TriggerQuery triggers = TriggerQuery::WorldDefault);
int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<PhysicsHit> hits,
                       float maxDistance = Math::Infinity, LayerMask mask = LayerMask::Everything(),
                       TriggerQuery triggers = TriggerQuery::WorldDefault);
bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, PhysicsHit& hit,
             Quaternion orientation = Quaternion::Identity, float maxDistance = Math::Infinity,
             LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::WorldDefault);
int BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<PhysicsHit> hits,
                    Quaternion orientation = Quaternion::Identity, float maxDistance = Math::Infinity,
                    LayerMask mask = LayerMask::Everything(),
                    TriggerQuery triggers = TriggerQuery::WorldDefault);
// Capsule between the centres of its two hemispheres.
int OverlapCapsuleNonAlloc(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> results,
                           LayerMask mask = LayerMask::Everything(),
                           TriggerQuery triggers = TriggerQuery::WorldDefault);
int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                          LayerMask mask = LayerMask::Everything(),
                          TriggerQuery triggers = TriggerQuery::WorldDefault);

void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void SetGravity(Vector3 gravity);
Vector3 Gravity();
void SetQueriesHitTriggers(bool hit);

}  // namespace Physics
}  // namespace Engine
