/*
 * Tests boxes against the view volume. FromViewProjection turns the matrix into six planes,
 * TransformBounds carries a mesh's local box into the world, and Intersects compares the two.
 */
#include "platform/render/frustum.h"

#include <cmath>

namespace Engine {
namespace {

Plane NormalizedPlane(Vector4 row) {
  Vector3 normal{row.x, row.y, row.z};
  float length = normal.Magnitude();
  // A plane without a direction becomes all zeros, which rejects no box in Intersects.
  if (length == 0.0f) return {};
  return {normal * (1.0f / length), row.w / length};
}

}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // Each plane is the last row plus or minus another (Gribb and Hartmann).
  Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes = {NormalizedPlane(r3 + r0), NormalizedPlane(r3 - r0), NormalizedPlane(r3 + r1),
              NormalizedPlane(r3 - r1), NormalizedPlane(r3 + r2), NormalizedPlane(r3 - r2)};
  return f;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const Plane& plane : planes) {
    Vector3 n = plane.normal;
    // How far the box extends along the normal: extents (1, 2, 3) and normal (0, 1, 0) give 2.
    float reach = std::abs(n.x) * bounds.extents.x + std::abs(n.y) * bounds.extents.y +
                  std::abs(n.z) * bounds.extents.z;
    if (Vector3::Dot(n, bounds.center) + plane.distance < -reach) return false;
  }
  return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Vector3 center = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  // Absolute values keep extents positive under rotation: (2, 1, 1) turned 90 degrees about z
  // becomes (1, 2, 1).
  Vector3 extents{std::abs(m.m00) * e.x + std::abs(m.m01) * e.y + std::abs(m.m02) * e.z,
                  std::abs(m.m10) * e.x + std::abs(m.m11) * e.y + std::abs(m.m12) * e.z,
                  std::abs(m.m20) * e.x + std::abs(m.m21) * e.y + std::abs(m.m22) * e.z};
  Bounds world;
  world.center = center;
  world.extents = extents;
  return world;
}

}  // namespace Engine
