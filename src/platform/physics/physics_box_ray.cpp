// Rays against box colliders by the slab method in the box's own frame.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/physics/physics_world_impl.h"

namespace Engine {

// Intersects the ray with the three pairs of faces, keeping the latest entry and the earliest
// exit; the box is missed once entry passes exit. On false, distance and normal stay unset, and
// startsInside tells a start inside the box from a miss.
bool PhysicsWorld::Impl::RayBox(const ColliderSlot& slot, const btVector3& from, const btVector3& dir,
                                float length, float& distance, btVector3& normal, bool& startsInside) {
  startsInside = false;
  const auto& box = static_cast<const btBoxShape&>(*slot.shape.shape);
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btTransform& pose = slot.body->getWorldTransform();
  const btMatrix3x3 toLocal = pose.getBasis().transpose();
  const btVector3 o = toLocal * (from - pose.getOrigin());
  const btVector3 d = toLocal * dir;

  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    // Parallel to this pair of faces: dividing would blow up, and only a start between them can
    // still hit.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < -half[a] || o[a] > half[a]) return false;
      continue;
    }
    const float inv = 1.0f / d[a];
    // With half 1, a start at 3 and direction -1, these give 4 and 2; the swap makes entry 2
    // through the positive face.
    float tNear = (-half[a] - o[a]) * inv;
    float tFar = (half[a] - o[a]) * inv;
    float sign = -1.0f;  // entering through the negative face
    if (tNear > tFar) {
      std::swap(tNear, tFar);
      sign = 1.0f;
    }
    if (tNear > enter) {
      enter = tNear;
      enterAxis = a;
      enterSign = sign;
    }
    exit = std::min(exit, tFar);
    if (enter > exit) return false;
  }
  if (exit < 0.0f) return false;
  if (enter < 0.0f || enterAxis < 0) {
    startsInside = true;
    return false;
  }
  if (enter > length) return false;
  distance = enter;
  btVector3 local(0.0f, 0.0f, 0.0f);
  local[enterAxis] = enterSign;
  normal = pose.getBasis() * local;
  return true;
}

}  // namespace Engine
