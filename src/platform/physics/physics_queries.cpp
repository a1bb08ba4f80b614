// Rays, shape casts, overlaps and penetration, all writing into caller buffers.
//
// A shape cast runs in two passes: a discrete overlap test at the start pose (Bullet's sweeps miss or
// misreport shapes they start inside), reported at distance 0, then the sweep proper over the
// colliders the first pass did not find. Layer filtering happens in needsCollision, which Bullet calls
// before any narrow-phase work, so a masked-out collider's shape is never tested. Both passes, and
// rays, take their candidates from the query region (physics_query_region.cpp) and hand each to the
// library's own narrow phase, as its world queries would.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool HitLess(const QueryHit& x, const QueryHit& y) {
  if (x.distance != y.distance) return x.distance < y.distance;
  return x.collider.index < y.collider.index;
}

// Keeps the nearest hits in a caller buffer, counting the ones that did not fit.
struct HitSink {
  QueryHit* hits;
  int capacity;
  int count = 0;
  int overflow = 0;

  // seenBefore: this collider already offered a hit in this query (a terrain of several chunk
  // bodies), so it is either in the buffer or counted in overflow; it keeps its nearest hit only.
  void Add(const QueryHit& hit, bool seenBefore) {
    if (seenBefore) {
      int i = 0;
      while (i < count && hits[i].collider != hit.collider) ++i;
      if (i < count) {
        if (!HitLess(hit, hits[i])) return;
        for (; i + 1 < count; ++i) hits[i] = hits[i + 1];
        --count;
        Insert(hit);
        return;
      }
      // It was counted as overflow; it moves into the buffer only by pushing out the farthest.
      if (count == 0 || !HitLess(hit, hits[count - 1])) return;
      --count;
      Insert(hit);
      return;
    }
    if (capacity <= 0) {
      ++overflow;
      return;
    }
    if (count == capacity) {
      ++overflow;
      if (!HitLess(hit, hits[count - 1])) return;
      --count;
    }
    Insert(hit);
  }

  void Insert(const QueryHit& hit) {
    int i = count;
    while (i > 0 && HitLess(hit, hits[i - 1])) {
      hits[i] = hits[i - 1];
      --i;
    }
    hits[i] = hit;
    ++count;
  }
};

// Shared by the ray and sweep collectors: one best hit per collider. Bullet reports the hits of one
// body in a row, so the best is kept until it moves on; a collider of several bodies (terrain chunks)
// is merged in the sink.
struct Collector {
  PhysicsWorld::Impl& impl;
  HitSink& sink;
  bool closestOnly;
  const btCollisionObject* pendingObject = nullptr;
  QueryHit pending;
  float bestFraction = 1.0f;

  Collector(PhysicsWorld::Impl& i, HitSink& s, bool closest) : impl(i), sink(s), closestOnly(closest) {}

  // Returns the fraction Bullet should keep searching below.
  float Offer(const btCollisionObject* object, const QueryHit& hit, float fraction, float& closestFraction) {
    if (closestOnly) {
      if (sink.count == 0 || HitLess(hit, sink.hits[0])) {
        sink.hits[0] = hit;
        sink.count = 1;
        bestFraction = fraction;
      }
      // Just above the best, so an exact tie with a lower handle index still reaches us.
      closestFraction = std::nextafter(bestFraction, 2.0f);
      return closestFraction;
    }
    if (pendingObject != object) Flush();
    if (!pendingObject || HitLess(hit, pending)) {
      pending = hit;
      pendingObject = object;
    }
    return fraction;
  }

  void Flush() {
    if (!pendingObject) return;
    ColliderSlot& slot = impl.colliders[pending.collider.index];
    const bool seenBefore = slot.hitStamp == impl.queryStamp;
    slot.hitStamp = impl.queryStamp;
    sink.Add(pending, seenBefore);
    pendingObject = nullptr;
  }
};

struct QueryContext {
  btVector3 from;
  btVector3 dir;  // unit
  float length;   // swept length
  float maxDistance;
};

QueryHit MakeHit(const PhysicsWorld::Impl& impl, const btCollisionObject* object, const QueryContext& q,
                 float fraction, const btVector3& point, btVector3 normal) {
  QueryHit hit;
  const std::uint32_t index = PhysicsWorld::Impl::SlotIndex(object);
  hit.collider = impl.HandleOf(index);
  hit.userValue = impl.colliders[index].userValue;
  hit.distance = fraction * q.length;
  hit.fraction = std::isfinite(q.maxDistance) && q.maxDistance > 0.0f ? hit.distance / q.maxDistance : 0.0f;
  hit.point = FromBt(point);
  if (normal.dot(q.dir) > 0.0f) normal = -normal;
  const float len = normal.length();
  hit.normal = len > 1e-6f ? FromBt(normal / len) : FromBt(-q.dir);
  return hit;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  PhysicsWorld::Impl& impl;
  std::uint32_t mask;
  bool triggers;
  ColliderHandle ignore;
  const QueryContext& q;
  Collector collector;

  RayCollector(PhysicsWorld::Impl& i, const QueryFilter& f, bool t, const QueryContext& ctx, HitSink& sink,
               bool closestOnly)
      : impl(i), mask(f.layerMask), triggers(t), ignore(f.ignore), q(ctx), collector(i, sink, closestOnly) {
    // The library's default convex ray (subsimplex) misses or shortens rays that start close to a
    // sphere's or capsule's surface; its GJK cast does not.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!impl.Accepts(proxy, mask, triggers, ignore)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ColliderSlot& slot = impl.colliders[PhysicsWorld::Impl::SlotIndex(object)];
    if (slot.shape.type == ShapeType::Box) return !const_cast<RayCollector*>(this)->TestBox(object, slot);
    if (slot.shape.type != ShapeType::Heightfield) return true;
    // Bullet asks here before it tests the body, so a terrain's ray is ours instead, in either
    // representation (the chunk meshes hold the same triangles). Its other chunk bodies are skipped.
    slot.queryStamp = impl.queryStamp;
    const_cast<RayCollector*>(this)->TestHeightfield(object, slot);
    return false;
  }

  // True when the box was answered here; a ray starting inside it goes to the library.
  bool TestBox(const btCollisionObject* object, const ColliderSlot& slot) {
    float distance;
    btVector3 normal;
    bool startsInside;
    if (!PhysicsWorld::Impl::RayBox(slot, q.from, q.dir, m_closestHitFraction * q.length, distance, normal,
                                    startsInside))
      return !startsInside;
    const float fraction = q.length > 0.0f ? distance / q.length : 0.0f;
    m_collisionObject = object;
    const QueryHit hit = MakeHit(impl, object, q, fraction, q.from + q.dir * distance, normal);
    collector.Offer(object, hit, fraction, m_closestHitFraction);
    return true;
  }

  void TestHeightfield(const btCollisionObject* object, const ColliderSlot& slot) {
    float distance;
    btVector3 normal;
    if (!PhysicsWorld::Impl::RayHeightfield(slot, q.from, q.dir, m_closestHitFraction * q.length, distance,
                                            normal))
      return;
    const float fraction = q.length > 0.0f ? distance / q.length : 0.0f;
    m_collisionObject = object;
    const QueryHit hit = MakeHit(impl, object, q, fraction, q.from + q.dir * distance, normal);
    collector.Offer(object, hit, fraction, m_closestHitFraction);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 point = q.from + q.dir * (r.m_hitFraction * q.length);
    m_collisionObject = r.m_collisionObject;
    const QueryHit hit = MakeHit(impl, r.m_collisionObject, q, r.m_hitFraction, point, normal);
    return collector.Offer(r.m_collisionObject, hit, r.m_hitFraction, m_closestHitFraction);
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  PhysicsWorld::Impl& impl;
  std::uint32_t mask;
  bool triggers;
  ColliderHandle ignore;
  const QueryContext& q;
  Collector collector;

  SweepCollector(PhysicsWorld::Impl& i, const QueryFilter& f, bool t, const QueryContext& ctx, HitSink& sink,
                 bool closestOnly)
      : impl(i), mask(f.layerMask), triggers(t), ignore(f.ignore), q(ctx), collector(i, sink, closestOnly) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl.Accepts(proxy, mask, triggers, ignore);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const QueryHit hit = MakeHit(impl, r.m_hitCollisionObject, q, r.m_hitFraction, r.m_hitPointLocal, normal);
    return collector.Offer(r.m_hitCollisionObject, hit, r.m_hitFraction, m_closestHitFraction);
  }
};

// Records, per collider, the deepest point where the query object touches or penetrates it.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  PhysicsWorld::Impl& impl;
  std::uint32_t mask;
  bool triggers;
  ColliderHandle ignore;
  bool filtered;  // false for a pair test, which skips needsCollision anyway

  OverlapCollector(PhysicsWorld::Impl& i, const QueryFilter& f, bool t)
      : impl(i), mask(f.layerMask), triggers(t), ignore(f.ignore), filtered(true) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !filtered || impl.Accepts(proxy, mask, triggers, ignore);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const float depth = cp.getDistance();
    if (depth > 0.0f) return 0;
    const bool queryIsA = w0->getCollisionObject() == &impl.queryObject;
    const btCollisionObject* other = queryIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    const std::uint32_t index = PhysicsWorld::Impl::SlotIndex(other);
    const btVector3 point = queryIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    const btVector3 outward = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    auto& list = impl.overlapScratch;
    if (!list.empty() && list.back().index == index) {
      if (depth < list.back().depth) list.back() = {index, depth, point, outward};
    } else {
      list.push_back({index, depth, point, outward});
    }
    return 0;
  }
};

// Room added around a shape's path before it is tested against a broadphase volume: the test only
// spares the narrow phase objects the path cannot reach, so it must never cut off a real hit.
constexpr float kPathSlack = 0.01f;

// Whether a box [shapeMin, shapeMax] (relative to the path) moved along the query's path may meet
// the volume.
bool PathMayMeet(const btDbvtVolume& volume, const QueryContext& q, const btVector3& shapeMin,
                 const btVector3& shapeMax) {
  float enter = 0.0f;
  float leave = q.length;
  for (int a = 0; a < 3; ++a) {
    const float lo = volume.Mins()[a] - shapeMax[a] - kPathSlack;
    const float hi = volume.Maxs()[a] - shapeMin[a] + kPathSlack;
    const float d = q.dir[a];
    if (std::fabs(d) < 1e-12f) {
      if (q.from[a] < lo || q.from[a] > hi) return false;
      continue;
    }
    float t0 = (lo - q.from[a]) / d;
    float t1 = (hi - q.from[a]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// A sweep against a triangle mesh as the library's world sweep does it, except that triangles the
// shape's path cannot come near are left out before the convex cast of each: the mesh's own tree
// culls by the whole path's box only, which for a long slanted sweep holds hundreds of triangles.
struct CulledTriangleCast final : btTriangleConvexcastCallback {
  btCollisionWorld::ConvexResultCallback& result;
  const btCollisionObject* object;
  btVector3 from;  // the path in the mesh's space
  btVector3 delta;
  btVector3 shapeMin;  // the shape's box about the path, grown by the mesh's margin and some slack
  btVector3 shapeMax;

  CulledTriangleCast(const btConvexShape* shape, const btTransform& fromWorld, const btTransform& toWorld,
                     btCollisionWorld::ConvexResultCallback& r, const btCollisionObject* o,
                     const btTriangleMeshShape& mesh, const btTransform& meshToWorld)
      : btTriangleConvexcastCallback(shape, fromWorld, toWorld, meshToWorld, mesh.getMargin()),
        result(r),
        object(o) {}

  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    btVector3 lo = triangle[0];
    btVector3 hi = triangle[0];
    for (int i = 1; i < 3; ++i) {
      lo.setMin(triangle[i]);
      hi.setMax(triangle[i]);
    }
    float enter = 0.0f;
    float leave = 1.0f;
    for (int a = 0; a < 3; ++a) {
      const float low = lo[a] - shapeMax[a];
      const float high = hi[a] - shapeMin[a];
      const float d = delta[a];
      if (std::fabs(d) < 1e-12f) {
        if (from[a] < low || from[a] > high) return;
        continue;
      }
      float t0 = (low - from[a]) / d;
      float t1 = (high - from[a]) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
  }

  btScalar reportHit(const btVector3& hitNormalLocal, const btVector3& hitPointLocal, btScalar hitFraction,
                     int partId, int triangleIndex) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = partId;
    info.m_triangleIndex = triangleIndex;
    if (hitFraction > result.m_closestHitFraction) return hitFraction;
    btCollisionWorld::LocalConvexResult hit(object, &info, hitNormalLocal, hitPointLocal, hitFraction);
    return result.addSingleResult(hit, true);
  }
};

void SweepMesh(const btConvexShape* shape, const btTransform& fromWorld, const btTransform& toWorld,
               const btCollisionObject& object, const btBvhTriangleMeshShape& mesh,
               btCollisionWorld::ConvexResultCallback& result) {
  const btTransform& meshToWorld = object.getWorldTransform();
  const btTransform toMesh = meshToWorld.inverse();
  const btVector3 fromLocal = toMesh * fromWorld.getOrigin();
  const btVector3 toLocal = toMesh * toWorld.getOrigin();
  const btTransform rotation(toMesh.getBasis() * toWorld.getBasis());
  CulledTriangleCast cast(shape, fromWorld, toWorld, result, &object, mesh, meshToWorld);
  cast.m_hitFraction = result.m_closestHitFraction;
  cast.m_allowedPenetration = 0.0f;
  btVector3 boxMin, boxMax;
  shape->getAabb(rotation, boxMin, boxMax);
  const float grow = mesh.getMargin() + kPathSlack;
  cast.from = fromLocal;
  cast.delta = toLocal - fromLocal;
  cast.shapeMin = boxMin - btVector3(grow, grow, grow);
  cast.shapeMax = boxMax + btVector3(grow, grow, grow);
  const_cast<btBvhTriangleMeshShape&>(mesh).performConvexcast(&cast, fromLocal, toLocal, boxMin, boxMax);
}

// Candidates for a query along q's path of a box [shapeMin, shapeMax] around the path.
const std::vector<btBroadphaseProxy*>& PathCandidates(PhysicsWorld::Impl& impl, const QueryContext& q,
                                                      const btVector3& shapeMin, const btVector3& shapeMax,
                                                      std::uint32_t mask) {
  const btVector3 to = q.from + q.dir * q.length;
  const btVector3 slack(kPathSlack, kPathSlack, kPathSlack);
  btVector3 lo = q.from;
  btVector3 hi = q.from;
  lo.setMin(to);
  hi.setMax(to);
  lo += shapeMin - slack;
  hi += shapeMax + slack;
  const float reach =
      std::max({-shapeMin.x(), -shapeMin.y(), -shapeMin.z(), shapeMax.x(), shapeMax.y(), shapeMax.z()}) +
      kPathSlack;
  // A cube around the path's middle: the next queries from the same start that turn by less than
  // about 45 degrees (a racer's other probes) fit in it too.
  return impl.Candidates(lo, hi, mask, q.from + q.dir * (0.5f * q.length), 0.5f * q.length + reach);
}

}  // namespace

bool PhysicsWorld::Impl::Accepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers,
                                 ColliderHandle ignore) const {
  if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() < 0) return false;
  const std::uint32_t index = SlotIndex(object);
  const ColliderSlot& slot = colliders[index];
  if (slot.isTrigger && !hitTriggers) return false;
  if (index == ignore.index && slot.generation == ignore.generation) return false;
  if (querySkipsHeightfields && slot.shape.type == ShapeType::Heightfield) return false;
  return slot.queryStamp != queryStamp;
}

std::uint32_t PhysicsWorld::Impl::NextQueryStamp() {
  if (++queryStamp == 0) {
    for (auto& slot : colliders) slot.queryStamp = slot.hitStamp = 0;
    queryStamp = 1;
  }
  return queryStamp;
}

float PhysicsWorld::Impl::ClipToWorld(const btVector3& origin, const btVector3& direction, float maxDistance,
                                      float pad) const {
  if (world.getNumCollisionObjects() == 0) return 0.0f;
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const btVector3 margin(pad + 1.0f, pad + 1.0f, pad + 1.0f);
  lo -= margin;
  hi += margin;
  float far = kInf;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(direction[a]) < 1e-12f) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return 0.0f;
      continue;
    }
    const float t1 = (lo[a] - origin[a]) / direction[a];
    const float t2 = (hi[a] - origin[a]) / direction[a];
    far = std::min(far, std::max(t1, t2));
  }
  if (!(far > 0.0f)) return 0.0f;
  return std::min(maxDistance, far);
}

void PhysicsWorld::Impl::CollectOverlaps(const QueryShape& shape, const Pose& pose,
                                         const QueryFilter& filter) {
  overlapScratch.clear();
  SetQueryShape(shape, queryObject, querySphere, queryBox, queryCapsule);
  queryObject.setWorldTransform(ToBt(pose));
  querySkipsHeightfields = filter.skipHeightfields;
  OverlapCollector collector(*this, filter, HitsTriggers(filter.triggers));
  if (useQueryRegion) {
    btVector3 lo, hi;
    queryObject.getCollisionShape()->getAabb(queryObject.getWorldTransform(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (btBroadphaseProxy* proxy :
         Candidates(lo, hi, filter.layerMask, lo + half, std::max({half.x(), half.y(), half.z()}))) {
      if (!Intersect(VolumeOf(proxy), box) || !collector.needsCollision(proxy)) continue;
      world.contactPairTest(&queryObject, static_cast<btCollisionObject*>(proxy->m_clientObject), collector);
    }
  } else {
    world.contactTest(&queryObject, collector);
  }
  std::sort(overlapScratch.begin(), overlapScratch.end(), [](const OverlapEntry& x, const OverlapEntry& y) {
    return x.index != y.index ? x.index < y.index : x.depth < y.depth;
  });
  // The chunk bodies of one terrain each report it: keep its deepest entry (sorted first).
  overlapScratch.erase(
      std::unique(overlapScratch.begin(), overlapScratch.end(),
                  [](const OverlapEntry& x, const OverlapEntry& y) { return x.index == y.index; }),
      overlapScratch.end());
}

HitCount PhysicsWorld::Impl::Cast(const QueryShape* shape, const Pose& pose, Vector3 direction,
                                  float maxDistance, const QueryFilter& filter, QueryHit* hits, int capacity,
                                  bool closestOnly) {
  HitSink sink{hits, capacity};
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero || !(maxDistance >= 0.0f) || !std::isfinite(dir.x + dir.y + dir.z)) return {};
  const bool hitTriggers = HitsTriggers(filter.triggers);
  querySkipsHeightfields = filter.skipHeightfields;
  NextQueryStamp();

  float pad = 0.0f;
  if (shape) {
    if (const auto* s = std::get_if<SphereShape>(shape)) pad = s->radius;
    if (const auto* b = std::get_if<BoxShape>(shape)) pad = b->halfExtents.Magnitude();
    if (const auto* c = std::get_if<CapsuleShape>(shape)) pad = std::max(c->radius, 0.5f * c->height);
  }
  QueryContext q{ToBt(pose.position), ToBt(dir), 0.0f, maxDistance};
  q.length = ClipToWorld(q.from, q.dir, maxDistance, pad);

  if (shape) {
    const btTransform start = ToBt(pose);
    if (useQueryRegion) {
      // Gathered for the whole path first: the start overlap test below shares it.
      SetQueryShape(*shape, queryObject, querySphere, queryBox, queryCapsule);
      btVector3 shapeMin, shapeMax;
      queryObject.getCollisionShape()->getAabb(btTransform(start.getBasis()), shapeMin, shapeMax);
      PathCandidates(*this, q, shapeMin, shapeMax, filter.layerMask);
    }
    if (filter.skipStartOverlaps) {
      overlapScratch.clear();
      SetQueryShape(*shape, queryObject, querySphere, queryBox, queryCapsule);
    } else {
      CollectOverlaps(*shape, pose, filter);
    }
    for (const OverlapEntry& o : overlapScratch) {
      colliders[o.index].queryStamp = queryStamp;
      QueryHit hit;
      hit.collider = HandleOf(o.index);
      hit.userValue = colliders[o.index].userValue;
      hit.point = FromBt(o.pointOnOther);
      hit.normal = -dir;
      if (closestOnly) {
        if (sink.count == 0) sink.hits[sink.count++] = hit;  // lowest index: the list is sorted
      } else {
        sink.Add(hit, false);  // unique, and skipped by the sweep below
      }
    }
    if (closestOnly && sink.count > 0) return {sink.count, 0};
    if (q.length <= 0.0f) return {sink.count, sink.overflow};
    SweepCollector sweep(*this, filter, hitTriggers, q, sink, closestOnly);
    const btTransform& from = start;
    btTransform to = from;
    to.setOrigin(q.from + q.dir * q.length);
    const auto* castShape = static_cast<const btConvexShape*>(queryObject.getCollisionShape());
    if (useQueryRegion) {
      btVector3 shapeMin, shapeMax;
      castShape->getAabb(btTransform(from.getBasis()), shapeMin, shapeMax);
      for (btBroadphaseProxy* proxy : PathCandidates(*this, q, shapeMin, shapeMax, filter.layerMask)) {
        if (!PathMayMeet(VolumeOf(proxy), q, shapeMin, shapeMax) || !sweep.needsCollision(proxy)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* hitShape = object->getCollisionShape();
        if (hitShape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
          SweepMesh(castShape, from, to, *object, *static_cast<const btBvhTriangleMeshShape*>(hitShape),
                    sweep);
        } else {
          btCollisionWorld::objectQuerySingle(castShape, from, to, object, hitShape,
                                              object->getWorldTransform(), sweep, 0.0f);
        }
      }
    } else {
      world.convexSweepTest(castShape, from, to, sweep);
    }
    sweep.collector.Flush();
  } else {
    if (q.length <= 0.0f) return {};
    RayCollector ray(*this, filter, hitTriggers, q, sink, closestOnly);
    if (useQueryRegion) {
      btTransform from = btTransform::getIdentity();
      from.setOrigin(q.from);
      btTransform to = btTransform::getIdentity();
      to.setOrigin(q.from + q.dir * q.length);
      const btVector3 point(0, 0, 0);
      for (btBroadphaseProxy* proxy : PathCandidates(*this, q, point, point, filter.layerMask)) {
        if (ray.m_closestHitFraction == 0.0f) break;
        if (!PathMayMeet(VolumeOf(proxy), q, point, point) || !ray.needsCollision(proxy)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), ray);
      }
    } else {
      world.rayTest(q.from, q.from + q.dir * q.length, ray);
    }
    ray.collector.Flush();
  }
  return {sink.count, sink.overflow};
}

// --- PhysicsWorld query API --------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, QueryHit& hit, float maxDistance,
                           const QueryFilter& filter) const {
  return _impl->Cast(nullptr, {origin, Quaternion::Identity}, direction, maxDistance, filter, &hit, 1, true)
             .count > 0;
}

HitCount PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::span<QueryHit> hits,
                                  float maxDistance, const QueryFilter& filter) const {
  return _impl->Cast(nullptr, {origin, Quaternion::Identity}, direction, maxDistance, filter, hits.data(),
                     static_cast<int>(hits.size()), false);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, QueryHit& hit,
                              float maxDistance, const QueryFilter& filter) const {
  return ShapeCast(SphereShape{radius}, {origin, Quaternion::Identity}, direction, hit, maxDistance, filter);
}

HitCount PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                     std::span<QueryHit> hits, float maxDistance,
                                     const QueryFilter& filter) const {
  return ShapeCastAll(SphereShape{radius}, {origin, Quaternion::Identity}, direction, hits, maxDistance,
                      filter);
}

bool PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction,
                           QueryHit& hit, float maxDistance, const QueryFilter& filter) const {
  return ShapeCast(BoxShape{halfExtents}, {center, orientation}, direction, hit, maxDistance, filter);
}

HitCount PhysicsWorld::BoxCastAll(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  Vector3 direction, std::span<QueryHit> hits, float maxDistance,
                                  const QueryFilter& filter) const {
  return ShapeCastAll(BoxShape{halfExtents}, {center, orientation}, direction, hits, maxDistance, filter);
}

bool PhysicsWorld::ShapeCast(const QueryShape& shape, const Pose& pose, Vector3 direction, QueryHit& hit,
                             float maxDistance, const QueryFilter& filter) const {
  return _impl->Cast(&shape, pose, direction, maxDistance, filter, &hit, 1, true).count > 0;
}

HitCount PhysicsWorld::ShapeCastAll(const QueryShape& shape, const Pose& pose, Vector3 direction,
                                    std::span<QueryHit> hits, float maxDistance,
                                    const QueryFilter& filter) const {
  return _impl->Cast(&shape, pose, direction, maxDistance, filter, hits.data(), static_cast<int>(hits.size()),
                     false);
}

HitCount PhysicsWorld::OverlapShape(const QueryShape& shape, const Pose& pose,
                                    std::span<ColliderHandle> colliders, const QueryFilter& filter) const {
  _impl->NextQueryStamp();
  _impl->CollectOverlaps(shape, pose, filter);
  const auto& found = _impl->overlapScratch;
  HitCount result;
  for (const auto& o : found) {
    if (result.count < static_cast<int>(colliders.size())) {
      colliders[result.count++] = _impl->HandleOf(o.index);
    } else {
      ++result.overflow;
    }
  }
  return result;
}

HitCount PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<ColliderHandle> colliders,
                                     const QueryFilter& filter) const {
  return OverlapShape(SphereShape{radius}, {center, Quaternion::Identity}, colliders, filter);
}

HitCount PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  std::span<ColliderHandle> colliders, const QueryFilter& filter) const {
  return OverlapShape(BoxShape{halfExtents}, {center, orientation}, colliders, filter);
}

HitCount PhysicsWorld::OverlapCapsule(const CapsuleShape& capsule, const Pose& pose,
                                      std::span<ColliderHandle> colliders, const QueryFilter& filter) const {
  return OverlapShape(capsule, pose, colliders, filter);
}

bool PhysicsWorld::CapsuleSweep(const CapsuleShape& capsule, const Pose& from, Vector3 toPosition,
                                QueryHit& hit, const QueryFilter& filter) const {
  const Vector3 delta = toPosition - from.position;
  const float length = delta.Magnitude();
  // A zero move still reports what the capsule overlaps.
  const Vector3 dir = length > 1e-6f ? delta / length : Vector3::Up;
  return ShapeCast(capsule, from, dir, hit, length, filter);
}

HitCount PhysicsWorld::CapsuleSweepAll(const CapsuleShape& capsule, const Pose& from, Vector3 toPosition,
                                       std::span<QueryHit> hits, const QueryFilter& filter) const {
  const Vector3 delta = toPosition - from.position;
  const float length = delta.Magnitude();
  const Vector3 dir = length > 1e-6f ? delta / length : Vector3::Up;
  return ShapeCastAll(capsule, from, dir, hits, length, filter);
}

bool PhysicsWorld::ComputePenetration(const QueryShape& shape, const Pose& pose, ColliderHandle other,
                                      Vector3& direction, float& distance) const {
  direction = Vector3::Zero;
  distance = 0.0f;
  ColliderSlot* slot = _impl->Find(other);
  if (!slot || !slot->inWorld) return false;
  Impl& impl = *_impl;
  impl.overlapScratch.clear();
  Impl::SetQueryShape(shape, impl.queryObject, impl.querySphere, impl.queryBox, impl.queryCapsule);
  impl.queryObject.setWorldTransform(ToBt(pose));
  OverlapCollector collector(impl, QueryFilter{}, true);
  collector.filtered = false;
  slot->ForEachBody([&](btRigidBody& b) { impl.world.contactPairTest(&impl.queryObject, &b, collector); });
  if (impl.overlapScratch.empty()) return false;
  const auto& deepest = impl.overlapScratch.front();
  if (!(deepest.depth < 0.0f)) return false;
  const float len = deepest.outward.length();
  if (len < 1e-6f) return false;
  direction = FromBt(deepest.outward / len);
  distance = -deepest.depth;
  return true;
}

}  // namespace Engine
