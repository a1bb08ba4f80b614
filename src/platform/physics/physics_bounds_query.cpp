// Which colliders have broadphase bounds in a box: a cheap test before an exact query, for callers
// that run many small queries of which most meet nothing (a character motor on open ground).

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

struct BoundsFinder : btBroadphaseAabbCallback {
  const PhysicsWorld::Impl& impl;
  const QueryFilter& filter;
  bool hitTriggers;
  ColliderHandle* out;
  int capacity;
  int count = 0;
  int overflow = 0;

  BoundsFinder(const PhysicsWorld::Impl& i, const QueryFilter& f, bool t, ColliderHandle* o, int c)
      : impl(i), filter(f), hitTriggers(t), out(o), capacity(c) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() < 0) return true;
    const std::uint32_t index = PhysicsWorld::Impl::SlotIndex(object);
    const ColliderSlot& slot = impl.colliders[index];
    if (!slot.inWorld || (filter.layerMask & (1u << slot.layer)) == 0) return true;
    if (slot.isTrigger && !hitTriggers) return true;
    if (filter.skipHeightfields && slot.shape.type == ShapeType::Heightfield) return true;
    if (index == filter.ignore.index && slot.generation == filter.ignore.generation) return true;
    AddColliderOnce(out, count, capacity, overflow, impl.HandleOf(index));
    return true;
  }
};

}  // namespace

HitCount PhysicsWorld::OverlapBounds(Vector3 boundsMin, Vector3 boundsMax, std::span<ColliderHandle> colliders,
                                     const QueryFilter& filter) const {
  BoundsFinder finder(*_impl, filter, _impl->HitsTriggers(filter.triggers), colliders.data(),
                      static_cast<int>(colliders.size()));
  _impl->broadphase.aabbTest(ToBt(boundsMin), ToBt(boundsMax), finder);
  return {finder.count, finder.overflow};
}

}  // namespace Engine
