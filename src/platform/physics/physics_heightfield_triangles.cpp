// Terrain grids for callers that test them themselves: which heightfields lie near a box, and their
// triangles there, split and wound as the collision shapes and RayHeightfield split them.

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

// Keeps rounding from dropping a flat cell, whose lowest and highest heights are equal, when the
// box just touches it.
constexpr float kHeightSlack = 1e-3f;  // world units around a cell's height range

}  // namespace

// Goes by broadphase bounds, so a terrain reported here may still have no triangle near the box.
HitCount PhysicsWorld::OverlapHeightfields(Vector3 boundsMin, Vector3 boundsMax,
                                           std::span<ColliderHandle> colliders,
                                           const QueryFilter& filter) const {
  BoundsFinder finder(*_impl, filter, _impl->HitsTriggers(filter.triggers), true, colliders.data(),
                      static_cast<int>(colliders.size()));
  _impl->ForEachInBounds(ToBt(boundsMin), ToBt(boundsMax), filter.layerMask, finder);
  return {finder.count, finder.overflow};
}

// Maps the box to a range of grid cells and calls visit twice for each cell whose height range
// meets it. Culling is by cell, so the visitor also gets triangles that miss the box and must test
// them itself. A stale handle, another shape type or a null visit makes no calls.
void PhysicsWorld::VisitHeightfieldTriangles(ColliderHandle heightfield, Vector3 boundsMin, Vector3 boundsMax,
                                             TriangleVisitor visit, void* context) const {
  const ColliderSlot* slot = _impl->Find(heightfield);
  if (!slot || slot->shape.type != ShapeType::Heightfield || !visit) return;
  const ShapeStorage& shape = slot->shape;
  const HeightfieldShape& g = shape.grid;
  // Undoes the shape offset in the body transform, so that the origin is sample (0, 0), from which
  // the cell positions below are measured.
  const btTransform pose = slot->body->getWorldTransform() * shape.offset.inverse();
  const btMatrix3x3& basis = pose.getBasis();
  const btMatrix3x3 toLocal = basis.transpose();

  // The box in the grid's local space (its bounding box there, when the terrain is turned).
  btVector3 lo(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY);
  btVector3 hi(-SIMD_INFINITY, -SIMD_INFINITY, -SIMD_INFINITY);
  // Bits 0, 1 and 2 choose max or min on x, y and z: corner 5 is max x, min y, max z.
  for (int corner = 0; corner < 8; ++corner) {
    const btVector3 world((corner & 1) ? boundsMax.x : boundsMin.x, (corner & 2) ? boundsMax.y : boundsMin.y,
                          (corner & 4) ? boundsMax.z : boundsMin.z);
    const btVector3 local = toLocal * (world - pose.getOrigin());
    lo.setMin(local);
    hi.setMax(local);
  }
  // Must come before the clamps below, which would pull a box lying beside the grid onto its edge
  // cells.
  if (hi.x() < 0.0f || hi.z() < 0.0f || lo.x() > g.size.x || lo.z() > g.size.z) return;
  if (hi.y() < shape.minHeight - kHeightSlack || lo.y() > shape.maxHeight + kHeightSlack) return;

  const int cellsX = g.samplesX - 1;
  const int cellsZ = g.samplesZ - 1;
  const float dx = g.size.x / static_cast<float>(cellsX);
  const float dz = g.size.z / static_cast<float>(cellsZ);
  // With 5 samples over 8 units dx is 2, so a box from x = 2.5 to 9 covers cells 1 to 3: 9 / 2
  // floors to 4, which is clamped to the last cell. The clamp also keeps x + 1 a valid sample.
  const int x0 = std::clamp(static_cast<int>(std::floor(lo.x() / dx)), 0, cellsX - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor(hi.x() / dx)), 0, cellsX - 1);
  const int z0 = std::clamp(static_cast<int>(std::floor(lo.z() / dz)), 0, cellsZ - 1);
  const int z1 = std::clamp(static_cast<int>(std::floor(hi.z() / dz)), 0, cellsZ - 1);
  const auto height = [&](int x, int z) {
    return shape.heights[static_cast<std::size_t>(z) * g.samplesX + x];
  };
  const auto toWorld = [&](float x, float y, float z) { return FromBt(pose * btVector3(x, y, z)); };

  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float h00 = height(x, z), h10 = height(x + 1, z), h01 = height(x, z + 1),
                  h11 = height(x + 1, z + 1);
      const float low = std::min({h00, h10, h01, h11}) - kHeightSlack;
      const float high = std::max({h00, h10, h01, h11}) + kHeightSlack;
      if (high < lo.y() || low > hi.y()) continue;
      // Computed from the index, not summed up, so neighbouring cells get exactly the same shared
      // vertices.
      const float fx0 = static_cast<float>(x) * dx, fx1 = static_cast<float>(x + 1) * dx;
      const float fz0 = static_cast<float>(z) * dz, fz1 = static_cast<float>(z + 1) * dz;
      const Vector3 v00 = toWorld(fx0, h00, fz0), v10 = toWorld(fx1, h10, fz0), v01 = toWorld(fx0, h01, fz1),
                    v11 = toWorld(fx1, h11, fz1);
      // Split from (x + 1, z) to (x, z + 1), wound to face up.
      visit(Triangle{v00, v01, v10}, context);
      // Runs along the shared diagonal in the opposite direction to the first triangle, so both
      // face the same way.
      visit(Triangle{v10, v01, v11}, context);
    }
  }
}

}  // namespace Engine
