/*
 * Measures distances between a capsule and a triangle by reducing the capsule to its inner segment
 * and comparing the segment's distance with the radius. ClosestSegmentTriangle does the geometry,
 * using the point and segment helpers, and both the sweep and the penetration test are built on
 * it. The sweep calls it repeatedly while advancing the capsule, whereas the penetration test
 * calls it once and turns the closest pair into a push direction and depth. CapsuleBounds is
 * separate and yields a box enclosing the whole move.
 */
#include "platform/motor/capsule_triangle.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kSweepTolerance = 1e-5f;  // contact when the gap is below this
// Bounds the work per triangle; a sweep that has not converged by then reports no contact.
constexpr int kSweepIterations = 24;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Closest point on the triangle to p, by its Voronoi regions.
Vector3 ClosestPointTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  // The d values are projections of p, taken from each corner, on ab and ac. Their signs select a
  // corner, and the products va, vb and vc select an edge or the face. The tests are ordered,
  // ending with the face as the remaining case.
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denominator = 1.0f / (va + vb + vc);
  // With corners (0,0,0), (1,0,0), (0,1,0) and p = (0.25, 0.25, 1), va, vb and vc are 0.5, 0.25
  // and 0.25, giving (0.25, 0.25, 0).
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Closest points of segments [p1, q1] and [p2, q2]; returns the squared distance.
float ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
  constexpr float kEpsilon = 1e-12f;
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // a and e are squared lengths; a segment too short to divide by is handled as a point.
  if (a <= kEpsilon && e <= kEpsilon) {
    c1 = p1;
    c2 = p2;
    return (c1 - c2).SqrMagnitude();
  }
  if (a <= kEpsilon) {
    t = Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kEpsilon) {
      s = Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denominator = a * e - b * b;
      // Parallel segments have no unique closest pair, so s starts at 0 and t follows from it.
      s = denominator > kEpsilon ? Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves the second segment, it is pinned to that end and s is solved again for it;
      // keeping the old s would miss the closest point.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).SqrMagnitude();
}

// Expects x in the triangle's plane and n from the same winding. Only signs are used, so n need
// not be unit length, and points on an edge count as inside.
bool InsideTriangle(Vector3 x, Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
  return Vector3::Dot(Vector3::Cross(b - a, x - a), n) >= 0.0f &&
         Vector3::Dot(Vector3::Cross(c - b, x - b), n) >= 0.0f &&
         Vector3::Dot(Vector3::Cross(a - c, x - c), n) >= 0.0f;
}

}  // namespace

void CapsuleBounds(const Pose& pose, float radius, float height, Vector3 travel, float margin,
                   Vector3& boundsMin, Vector3& boundsMax) {
  const Vector3 axis = pose.rotation * Vector3::Up;
  // A height below twice the radius leaves a sphere. An upright capsule of radius 0.5, height 2
  // and margin 0.1 has half 0.5 and an extent of (0.6, 1.1, 0.6).
  const float half = std::max(height * 0.5f - radius, 0.0f);
  const float pad = radius + margin;
  const Vector3 extent =
      Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) * half + Vector3(pad, pad, pad);
  const Vector3 end = pose.position + travel;
  boundsMin = Vector3::Min(pose.position, end) - extent;
  boundsMax = Vector3::Max(pose.position, end) + extent;
}

float ClosestSegmentTriangle(Vector3 p0, Vector3 p1, const Triangle& triangle, Vector3& onSegment,
                             Vector3& onTriangle) {
  const Vector3 a = triangle.a, b = triangle.b, c = triangle.c;
  const Vector3 n = Vector3::Cross(b - a, c - a);
  // A segment through the triangle touches it.
  const float s0 = Vector3::Dot(n, p0 - a);
  const float s1 = Vector3::Dot(n, p1 - a);
  if ((s0 <= 0.0f) != (s1 <= 0.0f) || s0 == 0.0f || s1 == 0.0f) {
    // Equal values mean the segment lies in the plane, with no single crossing point; the edge and
    // end tests below handle that. Otherwise s0 = 2 and s1 = -1 cross at 2/3 of the way.
    if (s0 != s1) {
      const Vector3 x = p0 + (p1 - p0) * (s0 / (s0 - s1));
      if (InsideTriangle(x, a, b, c, n)) {
        onSegment = onTriangle = x;
        return 0.0f;
      }
    }
  }
  // Otherwise the closest pair has an end of the segment, or a point on an edge of the triangle.
  float best = -1.0f;
  // A negative best means no candidate yet. On a tie the earlier pair stays.
  auto consider = [&](Vector3 s, Vector3 t) {
    const float d = (s - t).SqrMagnitude();
    if (best < 0.0f || d < best) {
      best = d;
      onSegment = s;
      onTriangle = t;
    }
  };
  consider(p0, ClosestPointTriangle(p0, a, b, c));
  consider(p1, ClosestPointTriangle(p1, a, b, c));
  Vector3 cs, ct;
  ClosestSegmentSegment(p0, p1, a, b, cs, ct);
  consider(cs, ct);
  ClosestSegmentSegment(p0, p1, b, c, cs, ct);
  consider(cs, ct);
  ClosestSegmentSegment(p0, p1, c, a, cs, ct);
  consider(cs, ct);
  return best;
}

// The distance from the moving segment to the triangle is convex in the distance travelled, so
// Newton's method from the start approaches the first contact from before it and never passes it;
// a face contact takes one step.
bool SweepCapsuleTriangle(const CapsuleSegment& capsule, Vector3 direction, float maxDistance,
                          const Triangle& triangle, CapsuleSweepHit& hit) {
  const float r = capsule.radius;
  const Vector3 faceNormal = Vector3::Cross(triangle.b - triangle.a, triangle.c - triangle.a);
  const float area = faceNormal.Magnitude();
  // This is twice the triangle's area. The negated comparison also rejects NaN.
  if (!(area > 1e-12f)) return false;
  const Vector3 n = faceNormal / area;
  // Never within reach of the triangle's plane: no contact.
  const float s0 = Vector3::Dot(n, capsule.p0 - triangle.a);
  const float s1 = Vector3::Dot(n, capsule.p1 - triangle.a);
  const float travel = Vector3::Dot(n, direction) * maxDistance;
  // Plane distances change linearly along the segment and the move, so the four extreme positions
  // bound them all.
  const float low = std::min({s0, s1, s0 + travel, s1 + travel});
  const float high = std::max({s0, s1, s0 + travel, s1 + travel});
  if (low > r || high < -r) return false;

  float t = 0.0f;
  for (int iteration = 0; iteration < kSweepIterations; ++iteration) {
    const Vector3 offset = direction * t;
    Vector3 onSegment, onTriangle;
    const float distance = std::sqrt(
        ClosestSegmentTriangle(capsule.p0 + offset, capsule.p1 + offset, triangle, onSegment, onTriangle));
    const float gap = distance - r;
    // Only the first pass can be a start overlap; a slightly negative gap later is rounding and
    // counts as contact below.
    if (iteration == 0 && gap < 0.0f) {
      hit.distance = 0.0f;
      hit.normal = -direction;
      hit.point = onTriangle;
      return true;
    }
    if (gap <= kSweepTolerance) {
      hit.distance = t;
      // Touching (not crossing) at the contact; the face's side the capsule came from otherwise.
      hit.normal = distance > 1e-6f ? (onSegment - onTriangle) / distance
                                    : (Vector3::Dot(n, direction) > 0.0f ? -n : n);
      hit.point = onTriangle;
      return true;
    }
    const Vector3 away = (onSegment - onTriangle) / distance;
    const float closing = -Vector3::Dot(direction, away);
    if (closing <= 1e-7f) return false;  // the distance grows from here on
    // Moving straight down at a face from 3 above with radius 0.5 gives gap 2.5 and closing 1, so
    // t lands on the contact. At closing 0.5 the step is 5.
    t += gap / closing;
    // As t does not pass the first contact, the contact must lie beyond maxDistance too.
    if (t > maxDistance) return false;
  }
  return false;
}

bool CapsuleTrianglePenetration(const CapsuleSegment& capsule, const Triangle& triangle, Vector3& direction,
                                float& depth, Vector3& point) {
  Vector3 onSegment, onTriangle;
  const float squared = ClosestSegmentTriangle(capsule.p0, capsule.p1, triangle, onSegment, onTriangle);
  // Strict, so a capsule that just touches does not penetrate.
  if (!(squared < capsule.radius * capsule.radius)) return false;
  const float distance = std::sqrt(squared);
  point = onTriangle;
  if (distance > 1e-6f) {
    direction = (onSegment - onTriangle) / distance;
    depth = capsule.radius - distance;
    return true;
  }
  // The closest points coincide and give no direction, so the face normal is used.
  const Vector3 faceNormal = Vector3::Cross(triangle.b - triangle.a, triangle.c - triangle.a);
  const float area = faceNormal.Magnitude();
  if (!(area > 1e-12f)) return false;
  direction = faceNormal / area;
  const float lowest = std::min(Vector3::Dot(direction, capsule.p0 - triangle.a),
                                Vector3::Dot(direction, capsule.p1 - triangle.a));
  // Moves the lower end to one radius in front of the plane: ends at -0.2 and 0.8 with radius 0.5
  // give a depth of 0.7.
  depth = capsule.radius - lowest;
  return true;
}

}  // namespace Engine
