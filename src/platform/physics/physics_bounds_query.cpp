// Which colliders have broadphase bounds in a box: a cheap test before an exact query, for callers
// that run many small queries of which most meet nothing (a character motor on open ground).

#include "platform/physics/physics_world_impl.h"

namespace Engine {

HitCount PhysicsWorld::OverlapBounds(Vector3 boundsMin, Vector3 boundsMax,
                                     std::span<ColliderHandle> colliders, const QueryFilter& filter) const {
  BoundsFinder finder(*_impl, filter, _impl->HitsTriggers(filter.triggers), false, colliders.data(),
                      static_cast<int>(colliders.size()));
  _impl->ForEachInBounds(ToBt(boundsMin), ToBt(boundsMax), filter.layerMask, finder);
  return {finder.count, finder.overflow};
}

}  // namespace Engine
