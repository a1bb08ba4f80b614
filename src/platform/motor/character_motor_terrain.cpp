// The motor's capsule against terrain grids: the physics library's convex sweeps against triangle
// soups cost tens of microseconds each, so the motor leaves heightfields out of its physics queries
// and tests the grid's triangles near the capsule exactly (capsule_triangle.h). Rays still go to the
// physics world, which tests grids exactly as well.

#include <cmath>

#include "platform/math/scalar_math.h"
#include "platform/motor/capsule_triangle.h"
#include "platform/motor/character_motor.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

// A little extra around the boxes that pick triangles, so that a contact right at the box's edge
// is never missed.
constexpr float kBoundsMargin = 0.02f;

// The capsule relative to `origin` (its centre): nearby triangles are moved next to the origin
// too, which keeps the arithmetic at float precision near zero wherever the track runs.
CapsuleSegment LocalSegment(const Pose& pose, float radius, float height) {
  const Vector3 axis = pose.rotation * Vector3::Up;
  const float half = Math::Max(height * 0.5f - radius, 0.0f);
  return CapsuleSegment{-axis * half, axis * half, radius};
}

void Bounds(const Pose& pose, float radius, float height, Vector3 travel, Vector3& boundsMin,
            Vector3& boundsMax) {
  CapsuleBounds(pose, radius, height, travel, kBoundsMargin, boundsMin, boundsMax);
}

Triangle Relative(const Triangle& t, Vector3 origin) { return {t.a - origin, t.b - origin, t.c - origin}; }

struct SweepContext {
  CapsuleSegment capsule;
  Vector3 origin;
  Vector3 direction;
  float length = 0.0f;
  bool found = false;
  CapsuleSweepHit best;
};

void SweepVisit(const Triangle& triangle, void* context) {
  auto& c = *static_cast<SweepContext*>(context);
  CapsuleSweepHit hit;
  const float reach = c.found ? c.best.distance : c.length;
  if (!SweepCapsuleTriangle(c.capsule, c.direction, reach, Relative(triangle, c.origin), hit)) return;
  if (c.found && hit.distance >= c.best.distance) return;
  c.best = hit;
  c.found = true;
}

struct PenetrationContext {
  CapsuleSegment capsule;  // at the detection radius
  Vector3 origin;
  bool found = false;
  Vector3 direction;
  float depth = 0.0f;
};

void PenetrationVisit(const Triangle& triangle, void* context) {
  auto& c = *static_cast<PenetrationContext*>(context);
  Vector3 direction, point;
  float depth = 0.0f;
  if (!CapsuleTrianglePenetration(c.capsule, Relative(triangle, c.origin), direction, depth, point)) return;
  if (c.found && depth <= c.depth) return;
  c.found = true;
  c.direction = direction;
  c.depth = depth;
}

}  // namespace

QueryFilter CharacterMotor::BodyFilter() const {
  QueryFilter filter = Filter();
  filter.skipHeightfields = true;
  return filter;
}

int CharacterMotor::NearbyTerrains(Vector3 boundsMin, Vector3 boundsMax) {
  const HitCount found = _world.OverlapHeightfields(boundsMin, boundsMax, _terrains, Filter());
  int count = 0;
  for (int i = 0; i < found.count; ++i) {
    const ColliderHandle terrain = _terrains[static_cast<std::size_t>(i)];
    if (IsValidCollider(terrain)) _terrains[static_cast<std::size_t>(count++)] = terrain;
  }
  return count;
}

bool CharacterMotor::SweepTerrain(const Pose& pose, Vector3 direction, float length, QueryHit& hit) {
  const float radius = _settings.capsuleRadius;
  const float height = _settings.capsuleHeight;
  Vector3 boundsMin, boundsMax;
  Bounds(pose, radius, height, direction * length, boundsMin, boundsMax);
  const int terrains = NearbyTerrains(boundsMin, boundsMax);
  bool found = false;
  for (int i = 0; i < terrains; ++i) {
    const ColliderHandle terrain = _terrains[static_cast<std::size_t>(i)];
    SweepContext context;
    context.capsule = LocalSegment(pose, radius, height);
    context.origin = pose.position;
    context.direction = direction;
    context.length = length;
    if (found) context.length = hit.distance;
    _world.VisitHeightfieldTriangles(terrain, boundsMin, boundsMax, &SweepVisit, &context);
    if (!context.found || (found && context.best.distance >= hit.distance)) continue;
    found = true;
    hit.collider = terrain;
    hit.userValue = _world.GetUserValue(terrain);
    hit.point = context.best.point + pose.position;
    hit.normal = context.best.normal;
    hit.distance = context.best.distance;
    hit.fraction = length > 0.0f ? hit.distance / length : 0.0f;
  }
  return found;
}

bool CharacterMotor::TerrainPenetration(ColliderHandle terrain, const Pose& pose, float detectRadius,
                                        float pushRadius, Vector3& direction, float& distance) const {
  // The capsule's segment is the same at every radius (its height grows with the radius).
  const float height = _settings.capsuleHeight + 2.0f * (detectRadius - _settings.capsuleRadius);
  Vector3 boundsMin, boundsMax;
  Bounds(pose, detectRadius, height, Vector3::Zero, boundsMin, boundsMax);
  PenetrationContext context;
  context.capsule = LocalSegment(pose, detectRadius, height);
  context.origin = pose.position;
  _world.VisitHeightfieldTriangles(terrain, boundsMin, boundsMax, &PenetrationVisit, &context);
  if (!context.found) return false;
  direction = context.direction;
  distance = context.depth + (pushRadius - detectRadius);
  return distance > 0.0f;
}

}  // namespace Engine
