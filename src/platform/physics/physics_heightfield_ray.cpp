// Rays against terrain grids: a walk over the cells the ray crosses, nearest first, testing the two
// triangles of each cell whose height range the ray passes through. Used for both terrain
// representations; a straight-down ray tests one cell.
//
// The physics library's own heightfield ray finds the cell by truncating the ray's grid coordinate,
// so a ray on the far edge (coordinate = last sample) lands in a cell that does not exist and misses.
// Here the cell index is clamped, and triangle edges are inclusive.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kEdgeTolerance = 1e-5f;  // in barycentric units, so shared edges and corners hit
constexpr float kHeightSlack = 1e-3f;    // world units around a cell's height range

// Two-sided ray-triangle test; t along the unit direction when hit within [0, maxT].
bool RayTriangle(const btVector3& o, const btVector3& d, const btVector3& v0, const btVector3& v1,
                 const btVector3& v2, float maxT, float& t, btVector3& normal) {
  const btVector3 e1 = v1 - v0;
  const btVector3 e2 = v2 - v0;
  const btVector3 p = d.cross(e2);
  const float det = e1.dot(p);
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const btVector3 s = o - v0;
  const float u = s.dot(p) * inv;
  if (u < -kEdgeTolerance || u > 1.0f + kEdgeTolerance) return false;
  const btVector3 q = s.cross(e1);
  const float v = d.dot(q) * inv;
  if (v < -kEdgeTolerance || u + v > 1.0f + kEdgeTolerance) return false;
  const float hitT = e2.dot(q) * inv;
  if (hitT < 0.0f || hitT > maxT) return false;
  t = hitT;
  normal = e1.cross(e2);
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::RayHeightfield(const ColliderSlot& slot, const btVector3& from, const btVector3& dir,
                                        float length, float& distance, btVector3& normal) {
  const ShapeStorage& shape = slot.shape;
  const HeightfieldShape& g = shape.grid;
  const btTransform pose = slot.body->getWorldTransform() * shape.offset.inverse();
  const btMatrix3x3 toLocal = pose.getBasis().transpose();
  const btVector3 o = toLocal * (from - pose.getOrigin());
  const btVector3 d = toLocal * dir;

  // Clip the ray to the grid's box.
  const btVector3 lo(0.0f, shape.minHeight - kHeightSlack, 0.0f);
  const btVector3 hi(g.size.x, shape.maxHeight + kHeightSlack, g.size.z);
  float t0 = 0.0f, t1 = length;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    float ta = (lo[a] - o[a]) / d[a];
    float tb = (hi[a] - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }

  const int cellsX = g.samplesX - 1;
  const int cellsZ = g.samplesZ - 1;
  const float dx = g.size.x / static_cast<float>(cellsX);
  const float dz = g.size.z / static_cast<float>(cellsZ);
  const btVector3 start = o + d * t0;
  int ix = std::clamp(static_cast<int>(std::floor(start.x() / dx)), 0, cellsX - 1);
  int iz = std::clamp(static_cast<int>(std::floor(start.z() / dz)), 0, cellsZ - 1);
  const int stepX = d.x() > 0.0f ? 1 : (d.x() < 0.0f ? -1 : 0);
  const int stepZ = d.z() > 0.0f ? 1 : (d.z() < 0.0f ? -1 : 0);
  float nextX = stepX > 0 ? ((ix + 1) * dx - o.x()) / d.x() : stepX < 0 ? (ix * dx - o.x()) / d.x() : kInf;
  float nextZ = stepZ > 0 ? ((iz + 1) * dz - o.z()) / d.z() : stepZ < 0 ? (iz * dz - o.z()) / d.z() : kInf;
  const float deltaX = stepX != 0 ? dx / std::fabs(d.x()) : kInf;
  const float deltaZ = stepZ != 0 ? dz / std::fabs(d.z()) : kInf;

  const auto vertex = [&](int x, int z) {
    return btVector3(x * dx, shape.heights[static_cast<std::size_t>(z) * g.samplesX + x], z * dz);
  };
  float enter = t0;
  for (int guard = cellsX + cellsZ + 2; guard > 0; --guard) {
    const float exit = std::min({nextX, nextZ, t1});
    const btVector3 v00 = vertex(ix, iz), v10 = vertex(ix + 1, iz), v01 = vertex(ix, iz + 1),
                    v11 = vertex(ix + 1, iz + 1);
    const float cellLow = std::min({v00.y(), v10.y(), v01.y(), v11.y()}) - kHeightSlack;
    const float cellHigh = std::max({v00.y(), v10.y(), v01.y(), v11.y()}) + kHeightSlack;
    const float y0 = o.y() + d.y() * enter;
    const float y1 = o.y() + d.y() * exit;
    if (std::max(y0, y1) >= cellLow && std::min(y0, y1) <= cellHigh) {
      // The cell's split runs from (x + 1, z) to (x, z + 1), as the mesh form and the terrain use.
      float best = kInf, t;
      btVector3 n;
      if (RayTriangle(o, d, v00, v10, v01, t1, t, n) && t < best) {
        best = t;
        normal = n;
      }
      if (RayTriangle(o, d, v10, v11, v01, t1, t, n) && t < best) {
        best = t;
        normal = n;
      }
      if (best < kInf) {
        distance = best;
        normal = pose.getBasis() * normal;
        return true;
      }
    }
    if (exit >= t1) return false;
    if (nextX < nextZ) {
      ix += stepX;
      if (ix < 0 || ix >= cellsX) return false;
      enter = nextX;
      nextX += deltaX;
    } else {
      iz += stepZ;
      if (iz < 0 || iz >= cellsZ) return false;
      enter = nextZ;
      nextZ += deltaZ;
    }
  }
  return false;
}

}  // namespace Engine
