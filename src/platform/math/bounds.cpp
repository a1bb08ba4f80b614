/*
 * Implements growth, containment, distance and ray tests for an axis-aligned box. The box is
 * stored as centre and extents, so the methods derive its two corners with Min and Max, work on
 * those axis by axis, and the Encapsulate overloads write back through SetMinMax.
 */
#include "platform/math/bounds.h"

#include <utility>

#include "platform/math/scalar_math.h"

namespace Engine {

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

// Half goes to each side: an amount of 2 turns a size of 4 into 6, with extents going from 2 to 3.
// The centre stays put.
void Bounds::Expand(float amount) { extents += Vector3::One * (amount * 0.5f); }

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = Min(), hi = Max();
  const Vector3 otherLo = other.Min(), otherHi = other.Max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  return {Math::Clamp(p.x, lo.x, hi.x), Math::Clamp(p.y, lo.y, hi.y), Math::Clamp(p.z, lo.z, hi.z)};
}

// Zero for a point inside, since ClosestPoint then returns the point itself.
float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

// Intersects the ray's spans between the three pairs of faces. For a box from -1 to 1 and a ray
// from (-3, 0, 0) along +x, the x faces give 2 and 4, so distance is 2. On a miss distance is left
// unchanged.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 lo = Min(), hi = Max();
  const Vector3 o = ray.Origin(), d = ray.Direction();
  const float origin[3] = {o.x, o.y, o.z};
  const float direction[3] = {d.x, d.y, d.z};
  const float low[3] = {lo.x, lo.y, lo.z};
  const float high[3] = {hi.x, hi.y, hi.z};
  float tNear = Math::NegativeInfinity;
  float tFar = Math::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    if (direction[axis] == 0.0f) {
      // Parallel to this pair of faces: it hits only from between them.
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float t1 = (low[axis] - origin[axis]) / direction[axis];
    float t2 = (high[axis] - origin[axis]) / direction[axis];
    // With a negative direction the high face is met first; swapping keeps t1 as the entry.
    if (t1 > t2) std::swap(t1, t2);
    tNear = Math::Max(tNear, t1);
    tFar = Math::Min(tFar, t2);
  }
  // An entry after the exit means the spans do not overlap; a negative exit means the box lies
  // behind the origin.
  if (tFar < tNear || tFar < 0.0f) return false;
  distance = Math::Max(tNear, 0.0f);
  return true;
}

bool Bounds::IntersectRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectRay(ray, distance);
}

}  // namespace Engine
