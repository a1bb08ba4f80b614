// The query region: one broadphase walk shared by the queries that follow it near the same spot.

#include <algorithm>
#include <limits>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// Room around the first query's reach, so the next ones nearby (a motor's sub-steps) fit too.
constexpr float kSlack = 1.0f;
// A query reaching farther than this (a ray across the course) gets its candidates but leaves no
// region behind: the small queries after it would scan all of them.
constexpr float kLargestShared = 50.0f;

// Collects the candidates for one region during a broadphase walk, marking objects as it goes so
// later broadphase changes can be checked against the walk.
struct Gatherer final : btBroadphaseAabbCallback {
  QueryRegion& region;
  explicit Gatherer(QueryRegion& r) : region(r) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The mark goes on before the filter, so an object the list leaves out still counts as seen,
    // and its later moves don't end the region.
    object->setUserIndex2(region.stamp);
    if (object->getUserIndex() >= 0 &&
        (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & region.mask))
      region.proxies.push_back(const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
};

bool Marked(const btBroadphaseProxy* proxy, int stamp) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2() == stamp;
}

}  // namespace

// The layers must be equal, not just a subset, because the list was filtered by exactly this mask.
bool QueryRegion::Covers(const btVector3& lo, const btVector3& hi, std::uint32_t layers) const {
  return valid && layers == mask && lo.x() >= min.x() && lo.y() >= min.y() && lo.z() >= min.z() &&
         hi.x() <= max.x() && hi.y() <= max.y() && hi.z() <= max.z();
}

bool QueryRegion::Meets(const btDbvtVolume& volume) const {
  return Intersect(volume, btDbvtVolume::FromMM(min, max));
}

void QueryRegion::Created(const btBroadphaseProxy* proxy) {
  if (valid && Meets(VolumeOf(proxy))) valid = false;
}

// A marked object was already seen and callers test its current volume, so its moves are harmless.
// An unmarked one entering the region would be missing from the list.
void QueryRegion::Moved(const btBroadphaseProxy* proxy) {
  if (valid && !Marked(proxy, stamp) && Meets(VolumeOf(proxy))) valid = false;
}

// The mark matters even outside the bounds: an object that has moved away may still have its proxy
// in the list.
void QueryRegion::Destroyed(const btBroadphaseProxy* proxy) {
  if (valid && (Marked(proxy, stamp) || Meets(VolumeOf(proxy)))) valid = false;
}

btBroadphaseProxy* WatchedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  if (region) region->Created(proxy);
  return proxy;
}

void WatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Must come before the base call, while the proxy can still be read.
  if (region) region->Destroyed(proxy);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void WatchedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  // The base call goes first so that Moved tests the new bounds.
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (region) region->Moved(proxy);
}

// Returns a superset of the proxies in the box, so callers must test each against their own
// bounds. The reference is to the shared list, which the next uncovered query clears and refills.
const std::vector<btBroadphaseProxy*>& PhysicsWorld::Impl::Candidates(const btVector3& lo,
                                                                      const btVector3& hi, std::uint32_t mask,
                                                                      const btVector3& center, float reach) {
  if (region.Covers(lo, hi, mask)) return region.proxies;
  if (region.stamp == std::numeric_limits<int>::max()) {
    // Marks of an earlier round could pass for this one's.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) objects[i]->setUserIndex2(-1);
    region.stamp = 0;
  }
  ++region.stamp;
  // With center x 10 and reach 0.5 the region spans 8.5 to 11.5, so the same query shifted by 0.8
  // still fits, while one shifted by 1.2 walks again.
  const btVector3 room(reach + kSlack, reach + kSlack, reach + kSlack);
  region.min = center - room;
  region.max = center + room;
  // Keeps the asked box inside the region even if it isn't centered on center.
  region.min.setMin(lo);
  region.max.setMax(hi);
  region.mask = mask;
  region.proxies.clear();
  Gatherer gatherer(region);
  broadphase.aabbTest(region.min, region.max, gatherer);
  region.valid = reach <= kLargestShared;
  return region.proxies;
}

void PhysicsWorld::Impl::ForEachInBounds(const btVector3& lo, const btVector3& hi, std::uint32_t mask,
                                         btBroadphaseAabbCallback& callback) {
  if (!useQueryRegion) {
    // No mask is applied on this path, so the callback also meets proxies of other layers.
    broadphase.aabbTest(lo, hi, callback);
    return;
  }
  const btVector3 half = (hi - lo) * 0.5f;
  const auto& list = Candidates(lo, hi, mask, lo + half, std::max({half.x(), half.y(), half.z()}));
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  for (btBroadphaseProxy* proxy : list) {
    // The callback must not start a query that could refill the list during this loop.
    if (Intersect(VolumeOf(proxy), box)) callback.process(proxy);
  }
}

}  // namespace Engine
