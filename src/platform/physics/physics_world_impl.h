#pragma once
// Private to the physics module: the Bullet-side state behind PhysicsWorld. Only this module's .cpp
// files include it.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace Engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(Quaternion::Normalize(p.rotation)), ToBt(p.position));
}
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// Owned Bullet shape plus whatever data it points into. Members are declared so that the shapes are
// destroyed before the data they reference.
struct ShapeStorage {
  struct Mesh {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
  };

  ShapeType type = ShapeType::Box;
  std::vector<Mesh> meshes;    // the triangle mesh, or one per terrain chunk
  std::vector<float> heights;  // heightfield samples in world units
  float minHeight = 0.0f;      // heightfields: lowest and highest sample, world units
  float maxHeight = 0.0f;
  // Terrain chunks after the first, each on a body of its own so the broadphase culls them (a
  // compound shape would allocate in every query and step that touches it).
  std::vector<std::unique_ptr<btCollisionShape>> chunks;
  std::unique_ptr<btCollisionShape> shape;          // what the main body uses
  btTransform offset = btTransform::getIdentity();  // collider pose -> body transform
  HeightfieldShape grid;                            // heightfields: layout (heights span unused)
  bool simulatable = true;                          // convex shapes only
};

struct ColliderSlot {
  std::uint32_t generation = 0;
  bool alive = false;
  bool enabled = true;
  bool inWorld = false;
  bool isTrigger = false;
  int layer = 0;
  BodyType bodyType = BodyType::Static;
  float mass = 1.0f;
  std::uint64_t userValue = 0;
  ShapeStorage shape;
  std::unique_ptr<btRigidBody> body;
  std::vector<std::unique_ptr<btRigidBody>> chunkBodies;  // one per ShapeStorage::chunks entry, same pose
  std::uint32_t queryStamp = 0;  // scratch mark used inside one query: found by its overlap pass
  std::uint32_t hitStamp = 0;    // scratch mark used inside one query: a hit was offered

  template <class Fn>
  void ForEachBody(Fn&& fn) {
    fn(*body);
    for (auto& b : chunkBodies) fn(*b);
  }
};

struct JointSlot {
  std::uint32_t generation = 0;
  bool alive = false;
  bool inWorld = false;
  bool collideConnected = false;
  ColliderHandle a;
  ColliderHandle b;
  std::unique_ptr<btTypedConstraint> constraint;
};

// A touching pair as found after one step.
struct PairState {
  ColliderHandle a;  // a.index < b.index
  ColliderHandle b;
  bool trigger = false;
  std::uint64_t userValueA = 0;
  std::uint64_t userValueB = 0;
  int pointCount = 0;
  std::array<ContactPoint, kMaxContactPoints> points{};
};

// The physics library's solver grows its work arrays to the most bodies and contacts it has met,
// which would allocate in the middle of a race the first time many bodies touch at once (racers
// falling apart as ragdolls). Sized up front for far more than a race needs; larger scenes still grow.
class PresizedSolver final : public btSequentialImpulseConstraintSolver {
 public:
  PresizedSolver() {
    constexpr int kBodies = 512;
    constexpr int kContacts = 2048;
    constexpr int kJointRows = 1024;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_orderNonContactConstraintPool.reserve(kJointRows);
    m_tmpConstraintSizesPool.reserve(kJointRows);
  }
};

// Colliders near one spot that several queries in a row ask about (the probes of one racer, the
// sub-steps of one motor): gathered by one broadphase walk and kept while no other body enters the
// box, so those queries test a short list instead of walking the broadphase trees each. Each
// candidate's broadphase volume is read when a query tests it, so candidates may move freely.
struct QueryRegion {
  bool valid = false;
  btVector3 min{0, 0, 0};
  btVector3 max{0, 0, 0};
  std::uint32_t mask = 0;  // layers gathered
  int stamp = 0;           // set as user index 2 on every body met by the gathering walk
  std::vector<btBroadphaseProxy*> proxies;

  bool Covers(const btVector3& lo, const btVector3& hi, std::uint32_t layers) const;
  bool Meets(const btDbvtVolume& volume) const;
  // Called by the broadphase on every change: drops the region when a body it does not hold may
  // have come into it, or one it holds leaves the world.
  void Created(const btBroadphaseProxy* proxy);
  void Moved(const btBroadphaseProxy* proxy);
  void Destroyed(const btBroadphaseProxy* proxy);
};

inline const btDbvtVolume& VolumeOf(const btBroadphaseProxy* proxy) {
  return static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
}

// The library's broadphase, telling the query region about every body it adds, moves or removes.
struct WatchedBroadphase final : btDbvtBroadphase {
  QueryRegion* region = nullptr;
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
};

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsWorldSettings& settings);
  ~Impl();

  // --- slots ---
  ColliderSlot* Find(ColliderHandle h);
  const ColliderSlot* Find(ColliderHandle h) const;
  ColliderHandle HandleOf(std::uint32_t index) const { return {index, colliders[index].generation}; }
  static std::uint32_t SlotIndex(const btCollisionObject* o) {
    return static_cast<std::uint32_t>(o->getUserIndex());
  }

  // --- world membership and body state ---
  void AddToWorld(std::uint32_t index);
  void RemoveFromWorld(std::uint32_t index);
  void ApplyBodyType(ColliderSlot& slot);
  void SyncJoints(std::uint32_t index);
  // (Re)creates the chunk bodies for the slot's current shape, with the main body's pose and flags.
  void BuildChunkBodies(std::uint32_t index);
  // Moves every body of the slot to the body transform t (collider pose times shape offset).
  void PlaceBodies(ColliderSlot& slot, const btTransform& t, bool resetInterpolation);
  int FilterGroup(const ColliderSlot& slot) const { return static_cast<int>(1u << slot.layer); }
  int FilterMask(const ColliderSlot& slot) const { return static_cast<int>(layerMatrix[slot.layer]); }
  bool PairWanted(std::uint32_t a, std::uint32_t b) const;

  // --- shapes (physics_shapes.cpp) ---
  static bool BuildShape(const ColliderShape& desc, ShapeStorage& out);
  static void SetQueryShape(const QueryShape& shape, btCollisionObject& object, btSphereShape& sphere,
                            btBoxShape& box, btCapsuleShape& capsule);

  // --- contacts (physics_contacts.cpp) ---
  void CollectEvents();

  // --- queries (physics_queries.cpp) ---
  struct OverlapEntry {
    std::uint32_t index;
    float depth;             // most negative separation found
    btVector3 pointOnOther;  // the deepest point, on the other collider
    btVector3 outward;       // from the other collider towards the query shape
  };
  bool HitsTriggers(TriggerQuery t) const {
    return t == TriggerQuery::Include || (t == TriggerQuery::WorldDefault && queriesHitTriggers);
  }
  bool Accepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers,
               ColliderHandle ignore) const;
  // shape == nullptr casts a ray. closestOnly keeps one hit and prunes with it.
  HitCount Cast(const QueryShape* shape, const Pose& pose, Vector3 direction, float maxDistance,
                const QueryFilter& filter, QueryHit* hits, int capacity, bool closestOnly);
  // Fills overlapScratch with the colliders the shape overlaps at pose, in index order.
  void CollectOverlaps(const QueryShape& shape, const Pose& pose, const QueryFilter& filter);
  float ClipToWorld(const btVector3& origin, const btVector3& direction, float maxDistance, float pad) const;
  std::uint32_t NextQueryStamp();
  // Our own ray test against a terrain's grid, for both representations: the physics library's
  // heightfield ray misses rays on the grid's far edges, and a walk over the crossed cells is
  // cheaper than a tree walk over a chunk mesh. Unit direction; false when nothing within length.
  static bool RayHeightfield(const ColliderSlot& slot, const btVector3& from, const btVector3& dir,
                             float length, float& distance, btVector3& normal);
  // Exact slab test against a box collider: the physics library's iterative convex ray misses or
  // shortens rays that start within a few centimetres of a large box's face. False with startsInside
  // set when the ray begins in the box, which is left to the library as before.
  static bool RayBox(const ColliderSlot& slot, const btVector3& from, const btVector3& dir, float length,
                     float& distance, btVector3& normal, bool& startsInside);
  // The candidates on the mask's layers whose broadphase volumes may meet the box [lo, hi]: the
  // query region's, gathered anew around center (reach on each side) unless it already covers the box.
  const std::vector<btBroadphaseProxy*>& Candidates(const btVector3& lo, const btVector3& hi,
                                                    std::uint32_t mask, const btVector3& center, float reach);
  // Calls the broadphase callback for every collider whose broadphase volume meets the box, as the
  // broadphase's own box test does.
  void ForEachInBounds(const btVector3& lo, const btVector3& hi, std::uint32_t mask,
                       btBroadphaseAabbCallback& callback);

  // Bullet, in construction order.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  WatchedBroadphase broadphase;
  PresizedSolver solver;
  btDiscreteDynamicsWorld world;

  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } pairFilter;

  std::vector<ColliderSlot> colliders;
  std::vector<std::uint32_t> freeColliders;
  int liveColliders = 0;
  std::vector<JointSlot> joints;
  std::vector<std::uint32_t> freeJoints;

  std::array<std::uint32_t, kPhysicsLayerCount> layerMatrix{};
  bool queriesHitTriggers = true;
  Vector3 gravity;

  std::vector<PairState> pairsNow;
  std::vector<PairState> pairsBefore;
  std::vector<ContactEvent> events;
  std::vector<ColliderHandle> awakeBodies;

  // Query scratch: queries are const on the world but reuse these.
  btCollisionObject queryObject;
  btSphereShape querySphere{0.5f};
  btBoxShape queryBox{btVector3(0.5f, 0.5f, 0.5f)};
  btCapsuleShape queryCapsule{0.5f, 1.0f};
  std::uint32_t queryStamp = 0;
  bool querySkipsHeightfields = false;  // the running query's QueryFilter::skipHeightfields
  std::vector<OverlapEntry> overlapScratch;
  bool useQueryRegion = true;
  QueryRegion region;
};

// Adds a collider to a buffer kept in slot order, once: a collider of several bodies (terrain
// chunks) is met once per body. A full buffer keeps the lowest slots and counts what it left out.
inline void AddColliderOnce(ColliderHandle* out, int& count, int capacity, int& overflow,
                            ColliderHandle handle) {
  int at = 0;
  while (at < count && out[at].index < handle.index) ++at;
  if (at < count && out[at].index == handle.index) return;
  if (count == capacity) {
    ++overflow;
    if (at == count) return;
    --count;
  }
  for (int i = count; i > at; --i) out[i] = out[i - 1];
  out[at] = handle;
  ++count;
}

// Collects the colliders whose broadphase bounds meet a box, each once, in slot order: every
// collider the filter accepts, or only the heightfields among them.
struct BoundsFinder : btBroadphaseAabbCallback {
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  bool hitTriggers;
  bool heightfieldsOnly;
  ColliderHandle* out;
  int capacity;
  int count = 0;
  int overflow = 0;

  BoundsFinder(const PhysicsWorld::Impl& i, const QueryFilter& f, bool t, bool onlyHeightfields,
               ColliderHandle* o, int c)
      : impl(i), filter(f), hitTriggers(t), heightfieldsOnly(onlyHeightfields), out(o), capacity(c) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() < 0) return true;
    const std::uint32_t index = PhysicsWorld::Impl::SlotIndex(object);
    const ColliderSlot& slot = impl.colliders[index];
    if (!slot.inWorld || (filter.layerMask & (1u << slot.layer)) == 0) return true;
    if (slot.isTrigger && !hitTriggers) return true;
    const bool heightfield = slot.shape.type == ShapeType::Heightfield;
    if (heightfieldsOnly ? !heightfield : filter.skipHeightfields && heightfield) return true;
    if (index == filter.ignore.index && slot.generation == filter.ignore.generation) return true;
    AddColliderOnce(out, count, capacity, overflow, impl.HandleOf(index));
    return true;
  }
};

}  // namespace Engine
