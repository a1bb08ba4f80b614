#pragma once
// The view volume as six planes, for culling by world bounds.

#include <array>

#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace Engine {

// Points p with Dot(normal, p) + distance >= 0 are inside.
struct Plane {
  Vector3 normal;
  float distance = 0.0f;
};

struct Frustum {
  std::array<Plane, 6> planes;  // left, right, bottom, top, near, far

  // From a projection * view matrix whose clip space is OpenGL's (-w..w on every axis).
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);
  // False only when the box lies wholly outside one plane: a box that is outside but crosses several
  // planes' extensions near a corner may still count as visible.
  bool Intersects(const Bounds& bounds) const;
};

// The world box around a local box carried by a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace Engine
