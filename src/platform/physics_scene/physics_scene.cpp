/*
 * Keeps a physics world and the scene's transforms in agreement. A pose watcher queues changed
 * transforms in _dirty, and SyncDirty pushes them into the world before a step or query. A step
 * then runs the simulation, writes simulated poses back to transforms and sends contact events to
 * behaviours, in that order. World colliders carry their component's packed object handle as user
 * value, which is how hits and events find their way back to components. Scratch vectors are
 * members, so steps and queries reuse their memory.
 */
#include "platform/physics_scene/physics_scene.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/collision.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {

// Runs ahead of systems with a higher order, so they see world colliders that match the transforms
// as they stood when the step began.
class PhysicsScene::SyncSystem final : public EngineSystem {
 public:
  explicit SyncSystem(PhysicsScene& scene) : _scene(scene) {}
  int Order() const override { return kSyncOrder; }
  void OnPhysicsStep(float) override { _scene.SyncDirty(); }

 private:
  PhysicsScene& _scene;
};

// Runs late. Step syncs again because systems between the two orders may have moved transforms.
class PhysicsScene::StepSystem final : public EngineSystem {
 public:
  explicit StepSystem(PhysicsScene& scene) : _scene(scene) {}
  int Order() const override { return kStepOrder; }
  void OnPhysicsStep(float dt) override { _scene.Step(dt); }

 private:
  PhysicsScene& _scene;
};

// The runtime is given raw pointers to the two systems while this object keeps ownership, so the
// destructor has to remove them before the unique_ptrs free them.
PhysicsScene::PhysicsScene()
    : _syncSystem(std::make_unique<SyncSystem>(*this)), _stepSystem(std::make_unique<StepSystem>(*this)) {
  _dirty.reserve(1024);
  _rawHits.resize(64);
  _rawColliders.resize(64);
  _receivers.reserve(16);
  _writeBack.reserve(64);
  Transform::SetPoseWatcher(&PhysicsScene::OnPoseChanged, this);
  Runtime::Current().AddSystem(_syncSystem.get());
  Runtime::Current().AddSystem(_stepSystem.get());
}

PhysicsScene::~PhysicsScene() {
  // Unhooked first: the watcher holds a raw pointer to this scene, and a later pose change would
  // call into a destroyed object.
  Transform::SetPoseWatcher(nullptr, nullptr);
  // The runtime may already be gone during shutdown, and then there is no list to remove the
  // systems from.
  if (Runtime* runtime = Runtime::TryCurrent()) {
    runtime->RemoveSystem(_syncSystem.get());
    runtime->RemoveSystem(_stepSystem.get());
  }
}

PhysicsScene& PhysicsScene::Get() { return Runtime::Current().Service<PhysicsScene>(); }

// Packs the index into the high 32 bits and the generation into the low 32. Index 5 with
// generation 2 becomes 0x0000000500000002. A null object packs the default handle.
std::uint64_t PhysicsScene::UserValueOf(const Object* object) {
  ObjectHandle h = object ? object->Handle() : ObjectHandle{};
  return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

// Reverses UserValueOf: the shift recovers the index and the narrowing cast keeps just the
// generation. Callers must handle a null result.
Object* PhysicsScene::ObjectFromUserValue(std::uint64_t value) {
  return Object::Resolve({static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value)});
}

// The type is checked before the downcast, since the user value only says which object it is, not
// that it is a collider.
Collider* PhysicsScene::ColliderOf(ColliderHandle handle) const {
  if (!_world.IsValid(handle)) return nullptr;
  Object* object = ObjectFromUserValue(_world.GetUserValue(handle));
  return object && object->GetType().IsA<Collider>() ? static_cast<Collider*>(object) : nullptr;
}

// If the component no longer resolves, the three pointers stay null but point, normal and distance
// are still filled in, so test the collider before using it.
PhysicsHit PhysicsScene::ToHit(const QueryHit& hit) const {
  PhysicsHit out;
  Object* object = ObjectFromUserValue(hit.userValue);
  if (object && object->GetType().IsA<Collider>()) {
    out.collider = static_cast<Collider*>(object);
    out.transform = out.collider->GetTransform();
    out.rigidbody = out.collider->AttachedRigidBody();
  }
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  return out;
}

// The span views a shared buffer. The next query overwrites its contents, and a larger request may
// reallocate it, so convert the hits before querying again.
std::span<QueryHit> PhysicsScene::RawHits(std::size_t count) {
  if (_rawHits.size() < count) _rawHits.resize(count);
  return {_rawHits.data(), count};
}

std::span<ColliderHandle> PhysicsScene::RawColliders(std::size_t count) {
  if (_rawColliders.size() < count) _rawColliders.resize(count);
  return {_rawColliders.data(), count};
}

namespace {
// A collider without a RigidBody is static; with one, isKinematic picks between the other two
// types.
BodyType BodyTypeOf(const Collider& collider) {
  RigidBody* body = collider.AttachedRigidBody();
  if (!body) return BodyType::Static;
  return body->isKinematic ? BodyType::Kinematic : BodyType::Simulated;
}
}  // namespace

// Reads everything from the component and its body once. Later changes to mass or damping need
// RigidBody::Apply, and changes to shape or trigger need Refresh.
void PhysicsScene::Create(Collider& collider) {
  Transform* transform = collider.GetTransform();
  ColliderDesc desc;
  desc.shape = collider.BuildShape(transform->GetWorldScale());
  desc.pose = collider.WorldPose();
  desc.layer = collider.GetSceneObject()->GetLayer();
  desc.isTrigger = collider.isTrigger;
  desc.userValue = UserValueOf(&collider);
  desc.bodyType = BodyTypeOf(collider);
  if (RigidBody* body = collider.AttachedRigidBody()) {
    desc.mass = body->mass;
    desc.linearDamping = body->drag;
    desc.angularDamping = body->angularDrag;
  }
  // Meshes cannot simulate; they stay static rather than not existing at all.
  if (desc.bodyType == BodyType::Simulated && (std::holds_alternative<TriangleMeshShape>(desc.shape) ||
                                               std::holds_alternative<HeightfieldShape>(desc.shape)))
    desc.bodyType = BodyType::Kinematic;
  collider._handle = _world.CreateCollider(desc);
  // Destroy leaves this flag set, so a watched transform can lack a valid world collider.
  // SyncCollider checks for that.
  transform->SetWatched(true);
}

// Nulling the handle makes a second call harmless, which matters when a component is disabled and
// then destroyed.
void PhysicsScene::Destroy(Collider& collider) {
  if (!collider._handle.IsNull()) _world.DestroyCollider(collider._handle);
  collider._handle = {};
}

// Sets the pose outright even for a kinematic body, where SyncCollider would use MoveKinematic.
// Body type, mass and damping are left alone.
void PhysicsScene::Refresh(Collider& collider) {
  if (!_world.IsValid(collider._handle)) return;
  _world.SetShape(collider._handle, collider.BuildShape(collider.GetTransform()->GetWorldScale()));
  _world.SetTrigger(collider._handle, collider.isTrigger);
  _world.SetLayer(collider._handle, collider.GetSceneObject()->GetLayer());
  _world.SetPose(collider._handle, collider.WorldPose());
}

void PhysicsScene::OnPoseChanged(Transform* transform, void* context) {
  auto* scene = static_cast<PhysicsScene*>(context);
  // This pose has just come from the world, so queueing it would send it straight back. The mark
  // is cleared here because no SyncDirty pass will do it. Other transforms reported during the
  // write are still queued.
  if (transform == scene->_writingBack) {
    transform->ClearPoseChangedMark();
    return;
  }
  scene->_dirty.push_back(transform->Handle());
}

// Carries over layer and pose only; the shape is not rebuilt, so a new scale needs Refresh. The
// layer is compared first to avoid a needless SetLayer.
void PhysicsScene::SyncCollider(Collider& collider) {
  if (!_world.IsValid(collider._handle)) return;
  int layer = collider.GetSceneObject()->GetLayer();
  if (_world.GetLayer(collider._handle) != layer) _world.SetLayer(collider._handle, layer);
  Pose pose = collider.WorldPose();
  if (_world.GetBodyType(collider._handle) == BodyType::Kinematic) {
    _world.MoveKinematic(collider._handle, pose);
  } else {
    _world.SetPose(collider._handle, pose);
  }
}

void PhysicsScene::SyncDirty() {
  // The queue holds handles because a transform may be destroyed before its turn. Indexing and
  // rereading the size keep the loop valid if an entry is added while it runs.
  for (std::size_t i = 0; i < _dirty.size(); ++i) {
    auto* transform = static_cast<Transform*>(Object::Resolve(_dirty[i]));
    if (!transform) continue;
    transform->ClearPoseChangedMark();
    // One object may hold several colliders, and each has to follow the transform.
    for (const auto& component : transform->GetSceneObject()->GetComponentList()) {
      if (component->IsAlive() && component->GetType().IsA<Collider>())
        SyncCollider(static_cast<Collider&>(*component));
    }
  }
  _dirty.clear();
}

// Poses are written back before events go out, so behaviours called from Dispatch read transforms
// that already show the result of this step.
void PhysicsScene::Step(float dt) {
  SyncDirty();
  _world.Step(dt);
  WriteBack();
  Dispatch();
}

// Works in two passes: gather the awake simulated bodies with their hierarchy depth, then sort and
// write. Kinematic bodies are skipped because their transforms drive them.
void PhysicsScene::WriteBack() {
  _writeBack.clear();
  for (ColliderHandle handle : _world.AwakeBodies()) {
    if (_world.GetBodyType(handle) != BodyType::Simulated) continue;
    Collider* collider = ColliderOf(handle);
    if (!collider) continue;
    // Depth counts ancestors: a root object gets 0 and its grandchild 2.
    int depth = 0;
    for (Transform* t = collider->GetTransform()->GetParent(); t; t = t->GetParent()) ++depth;
    _writeBack.emplace_back(depth, handle);
  }
  // Parents first, so a child's world pose is set after its parent moved. Ties by slot keep the
  // order deterministic; std::sort, unlike a stable sort, needs no scratch memory.
  std::sort(_writeBack.begin(), _writeBack.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.index < b.second.index;
  });
  for (const auto& [depth, handle] : _writeBack) {
    Collider* collider = ColliderOf(handle);
    if (!collider) continue;
    Transform* transform = collider->GetTransform();
    Pose pose = _world.GetPose(handle);
    // Takes the scaled centre offset back out, since the world pose is that of the shape. With
    // centre (0,1,0), scale 2 and no rotation the offset is (0,2,0), so a body at height 5 puts
    // the object at height 3.
    Vector3 offset = pose.rotation * Vector3::Scale(transform->GetWorldScale(), collider->center);
    // Set only around this one write, so that OnPoseChanged can tell it from a change made by game
    // code.
    _writingBack = transform;
    transform->SetPositionAndRotation(pose.position - offset, pose.rotation);
    _writingBack = nullptr;
  }
}

namespace {
// Copies handles rather than walking the live list, because a callback may add or destroy
// components on the same object.
void SnapshotBehaviours(SceneObject* object, std::vector<ObjectHandle>& out) {
  out.clear();
  for (const auto& component : object->GetComponentList())
    if (component->IsAlive() && component->GetType().IsA<Behaviour>()) out.push_back(component->Handle());
}
}  // namespace

// Delivers each event twice, once per collider, with the roles of self and other swapped.
void PhysicsScene::Dispatch() {
  const auto& events = _world.Events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    auto* a = static_cast<Collider*>(ObjectFromUserValue(e.userValueA));
    auto* b = static_cast<Collider*>(ObjectFromUserValue(e.userValueB));
    if (!a || !b || !a->GetType().IsA<Collider>() || !b->GetType().IsA<Collider>()) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? a : b;
      Collider* other = side == 0 ? b : a;
      // The first side's callbacks may have destroyed either collider, which ends the event. An
      // inactive object only skips its own side, so the other one is still told.
      if (!IsAlive(self) || !IsAlive(other)) break;
      SceneObject* object = self->GetSceneObject();
      if (!object->IsActiveInHierarchy()) continue;
      Collision collision;
      if (e.type == ContactEventType::CollisionEnter) {
        collision.collider = other;
        collision.rigidbody = other->AttachedRigidBody();
        collision.sceneObject = other->GetSceneObject();
        collision.contactCount = e.pointCount;
        collision.contacts = e.points;
        // The event's normal suits side a; side b gets it negated, so (0,1,0) becomes (0,-1,0).
        // The contact normals are flipped in this side's copy, leaving the event intact.
        float sign = side == 0 ? 1.0f : -1.0f;
        collision.normal = e.normal * sign;
        for (int p = 0; p < e.pointCount; ++p) collision.contacts[static_cast<std::size_t>(p)].normal *= sign;
        // Velocities are read after the step, so they are not the approach speeds. Self at
        // (0,-3,0) against a resting other gives (0,-3,0), and the other side sees (0,3,0).
        Vector3 va = _world.GetLinearVelocity(self->Handle());
        Vector3 vb = _world.GetLinearVelocity(other->Handle());
        collision.relativeVelocity = va - vb;
      }
      SnapshotBehaviours(object, _receivers);
      for (std::size_t r = 0; r < _receivers.size(); ++r) {
        // Resolved again for each receiver, as an earlier callback may have destroyed this
        // behaviour, destroyed the other collider or deactivated the object.
        auto* behaviour = static_cast<Behaviour*>(Object::Resolve(_receivers[r]));
        if (!behaviour || !IsAlive(other) || !behaviour->GetSceneObject()->IsActiveInHierarchy()) continue;
        switch (e.type) {
          case ContactEventType::TriggerEnter:
            behaviour->OnTriggerContactBegin(*other);
            break;
          case ContactEventType::TriggerExit:
            behaviour->OnTriggerContactEnd(*other);
            break;
          case ContactEventType::CollisionEnter:
            behaviour->OnCollisionContactBegin(collision);
            break;
          // Collision exits are not passed on to behaviours.
          case ContactEventType::CollisionExit:
            break;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace Physics {
namespace {

QueryFilter Filter(LayerMask mask, TriggerQuery triggers) { return {mask.value, triggers, {}}; }

// Clamps to the caller's span. A hit whose component is gone keeps its slot with a null collider,
// unlike in ConvertColliders.
int Convert(PhysicsScene& scene, std::span<const QueryHit> raw, HitCount count, std::span<PhysicsHit> hits) {
  int n = std::min<int>(count.count, static_cast<int>(hits.size()));
  for (int i = 0; i < n; ++i)
    hits[static_cast<std::size_t>(i)] = scene.ToHit(raw[static_cast<std::size_t>(i)]);
  return n;
}

}  // namespace

// Syncing first lets the ray see objects moved since the last step. On a miss, hit keeps its
// previous contents.
bool Raycast(Vector3 origin, Vector3 direction, PhysicsHit& hit, float maxDistance, LayerMask mask,
             TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  QueryHit raw;
  if (!scene.World().Raycast(origin, direction, raw, maxDistance, Filter(mask, triggers))) return false;
  hit = scene.ToHit(raw);
  return true;
}

// The scratch span has the caller's size, so the span passed in limits how many hits come back. An
// empty span returns 0.
int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<PhysicsHit> hits, float maxDistance,
                    LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  auto raw = scene.RawHits(hits.size());
  HitCount count = scene.World().RaycastAll(origin, direction, raw, maxDistance, Filter(mask, triggers));
  return Convert(scene, raw, count, hits);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, PhysicsHit& hit, float maxDistance,
                LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  QueryHit raw;
  if (!scene.World().SphereCast(origin, radius, direction, raw, maxDistance, Filter(mask, triggers)))
    return false;
  hit = scene.ToHit(raw);
  return true;
}

int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, std::span<PhysicsHit> hits,
                       float maxDistance, LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  auto raw = scene.RawHits(hits.size());
  HitCount count =
      scene.World().SphereCastAll(origin, radius, direction, raw, maxDistance, Filter(mask, triggers));
  return Convert(scene, raw, count, hits);
}

// The world takes the orientation before the direction, whereas this function takes it after the
// hit; keep that in mind when editing either call.
bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, PhysicsHit& hit, Quaternion orientation,
             float maxDistance, LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  QueryHit raw;
  if (!scene.World().BoxCast(center, halfExtents, orientation, direction, raw, maxDistance,
                             Filter(mask, triggers)))
    return false;
  hit = scene.ToHit(raw);
  return true;
}

int BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<PhysicsHit> hits,
                    Quaternion orientation, float maxDistance, LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  auto raw = scene.RawHits(hits.size());
  HitCount count = scene.World().BoxCastAll(center, halfExtents, orientation, direction, raw, maxDistance,
                                            Filter(mask, triggers));
  return Convert(scene, raw, count, hits);
}

namespace {
// Packs the results: handles without a component are skipped, so three raw handles with a dead
// middle one fill slots 0 and 1 and return 2.
int ConvertColliders(PhysicsScene& scene, std::span<const ColliderHandle> raw, HitCount count,
                     std::span<Collider*> results) {
  int n = 0;
  for (int i = 0; i < count.count && n < static_cast<int>(results.size()); ++i)
    if (Collider* c = scene.ColliderOf(raw[static_cast<std::size_t>(i)]))
      results[static_cast<std::size_t>(n++)] = c;
  return n;
}
}  // namespace

int OverlapCapsuleNonAlloc(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> results,
                           LayerMask mask, TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  Vector3 axis = point1 - point0;
  float length = axis.Magnitude();
  // Points (0,0,0) and (0,2,0) with radius 0.5 give centre (0,1,0) and total height 3. Coinciding
  // points have no direction, so the rotation stays identity, which avoids a division by zero and
  // leaves a sphere.
  Pose pose{(point0 + point1) * 0.5f,
            length > 1e-6f ? Quaternion::FromToRotation(Vector3::Up, axis / length) : Quaternion::Identity};
  auto raw = scene.RawColliders(results.size());
  HitCount count = scene.World().OverlapCapsule(CapsuleShape{radius, length + 2.0f * radius}, pose, raw,
                                                Filter(mask, triggers));
  return ConvertColliders(scene, raw, count, results);
}

int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                          TriggerQuery triggers) {
  auto& scene = PhysicsScene::Get();
  scene.SyncDirty();
  auto raw = scene.RawColliders(results.size());
  HitCount count = scene.World().OverlapSphere(center, radius, raw, Filter(mask, triggers));
  return ConvertColliders(scene, raw, count, results);
}

// The world stores whether two layers collide, the opposite of ignoring, hence the negation here
// and in the getter.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsScene::Get().World().SetLayerCollision(layerA, layerB, !ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
  return !PhysicsScene::Get().World().GetLayerCollision(layerA, layerB);
}
void SetGravity(Vector3 gravity) { PhysicsScene::Get().World().SetGravity(gravity); }
Vector3 Gravity() { return PhysicsScene::Get().World().Gravity(); }
void SetQueriesHitTriggers(bool hit) { PhysicsScene::Get().World().SetQueriesHitTriggers(hit); }

}  // namespace Physics
}  // namespace Engine
