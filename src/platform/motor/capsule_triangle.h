#pragma once
// Exact capsule-against-triangle tests, for the terrain grids a CharacterMotor tests itself (the
// physics library's convex sweeps against triangle soups cost tens of microseconds per sweep).
// Triangles are two-sided. Callers pass coordinates near the origin (subtract a nearby point): the
// sweep converges to 1e-5 units, finer than float spacing far from the origin.

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

// The capsule as the segment between its hemisphere centres, plus the radius.
struct CapsuleSegment {
  Vector3 p0;
  Vector3 p1;
  float radius = 0.5f;
};

// The box around a capsule (centre pose, axis along its local y) over a straight move by travel, with
// margin added on every side.
void CapsuleBounds(const Pose& pose, float radius, float height, Vector3 travel, float margin,
                   Vector3& boundsMin, Vector3& boundsMax);

// Squared distance between the segment [p0, p1] and the triangle, with the closest points.
float ClosestSegmentTriangle(Vector3 p0, Vector3 p1, const Triangle& triangle, Vector3& onSegment,
                             Vector3& onTriangle);

struct CapsuleSweepHit {
  float distance = 0.0f;  // along the unit direction; 0 when the capsule overlaps at the start
  Vector3 normal;         // from the triangle toward the capsule; -direction for a start overlap
  Vector3 point;          // on the triangle
};

// First contact of the capsule moving along the unit direction, within maxDistance.
bool SweepCapsuleTriangle(const CapsuleSegment& capsule, Vector3 direction, float maxDistance,
                          const Triangle& triangle, CapsuleSweepHit& hit);

// When the capsule is closer than its radius to the triangle: the unit direction and the distance
// that move it out, and the deepest point on the triangle. A segment that crosses the triangle is
// pushed out along the triangle's normal (its winding's front side).
bool CapsuleTrianglePenetration(const CapsuleSegment& capsule, const Triangle& triangle, Vector3& direction,
                                float& depth, Vector3& point);

}  // namespace Engine
