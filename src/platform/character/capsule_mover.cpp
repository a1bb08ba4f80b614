#include "platform/character/capsule_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar_math.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

constexpr float kMinMove = 1e-5f;
constexpr float kMinPush = 1e-4f;
// A hit whose normal is this close to square with the motion is a surface the capsule runs along.
constexpr float kGrazing = 1e-3f;
// Contact heights within this of a hemisphere's centre count as on that hemisphere.
constexpr float kHemisphereTolerance = 1e-3f;
constexpr int kDepenetrationPasses = 4;
constexpr float kContactGap = 0.01f;
// A swept normal within about 2.5 degrees of the surface's own is a contact on a face, not an edge.
constexpr float kFaceCosine = 0.999f;
constexpr float kFaceRayLength = 0.05f;

}  // namespace

struct CapsuleMover::Pass {
  CapsuleMover& mover;
  const CapsuleMoverSettings& s;
  CapsuleShape shape;
  QueryFilter filter;
  float cosSlope;
  float halfSegment;  // centre to each hemisphere's centre
  CollisionFlags flags = CollisionFlags::None;
  bool onWalkable = false;  // the last pass down ended on walkable ground
  float landingY = 0.0f;    // height of the contact it ended on
  float stepTop = 0.0f;     // height up to which a move's sideways pass may climb edges

  Pass(CapsuleMover& m, const CapsuleMoverSettings& settings)
      : mover(m),
        s(settings),
        shape{Math::Max(settings.radius, 0.0f), Math::Max(settings.height, 2.0f * settings.radius)},
        cosSlope(std::cos(Math::Clamp(settings.slopeLimit, 0.0f, 90.0f) * Math::DegToRad)) {
    filter.layerMask = settings.layerMask;
    filter.triggers = TriggerQuery::Ignore;
    filter.ignore = settings.ignore;
    halfSegment = shape.height * 0.5f - shape.radius;
  }

  Pose PoseAt(Vector3 position) const { return {position + s.center, Quaternion::Identity}; }

  // Pushes the capsule out to a small contact gap from what it overlaps or touches: sweeps that start
  // in contact may miss what they touch. Only that small gap, not the skin: pushed out to the full
  // skin, a capsule leaning on an edge would creep up it every move.
  void Depenetrate(Vector3& position) {
    const CapsuleShape grown{shape.radius + kContactGap, shape.height + 2.0f * kContactGap};
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
      const HitCount found = mover._world.OverlapCapsule(grown, PoseAt(position), mover._overlaps, filter);
      bool moved = false;
      for (int i = 0; i < found.count; ++i) {
        Vector3 direction;
        float distance = 0.0f;
        if (!mover._world.ComputePenetration(grown, PoseAt(position), mover._overlaps[i], direction,
                                             distance))
          continue;
        if (distance <= kMinPush) continue;
        position += direction * distance;
        moved = true;
      }
      if (!moved) break;
    }
  }

  // The nearest hit that blocks a motion along delta.
  bool Sweep(Vector3 position, Vector3 delta, QueryHit& hit) {
    const float length = delta.Magnitude();
    if (length <= kMinMove) return false;
    const Vector3 direction = delta / length;
    QueryFilter sweepFilter = filter;
    sweepFilter.skipStartOverlaps = true;
    const Pose pose = PoseAt(position);
    const HitCount found =
        mover._world.CapsuleSweepAll(shape, pose, pose.position + delta, mover._hits, sweepFilter);
    for (int i = 0; i < found.count; ++i) {
      const QueryHit& candidate = mover._hits[i];
      if (Vector3::Dot(candidate.normal, direction) > -kGrazing) continue;
      hit = candidate;
      return true;
    }
    return false;
  }

  // Moves as far along delta as the first blocking hit allows, keeping the skin gap. Returns whether
  // something blocked; leftover is what was not travelled.
  bool Advance(Vector3& position, Vector3 delta, QueryHit& hit, Vector3& leftover) {
    if (!Sweep(position, delta, hit)) {
      position += delta;
      leftover = Vector3::Zero;
      return false;
    }
    const float length = delta.Magnitude();
    const Vector3 direction = delta / length;
    const float travel = Math::Clamp(hit.distance - s.skinWidth, 0.0f, length);
    position += direction * travel;
    leftover = direction * (length - travel);
    return true;
  }

  CollisionFlags Classify(Vector3 position, Vector3 point) const {
    const float centerY = position.y + s.center.y;
    if (point.y <= centerY - halfSegment + kHemisphereTolerance) return CollisionFlags::Below;
    if (point.y >= centerY + halfSegment - kHemisphereTolerance) return CollisionFlags::Above;
    return CollisionFlags::Sides;
  }

  bool Walkable(Vector3 normal) const { return normal.y >= cosSlope && normal.y > 0.0f; }

  // Whether the contact lies on a face of what was hit: a short ray onto it meets the same normal.
  bool OnFace(const QueryHit& hit) const {
    QueryHit ray;
    if (!mover._world.Raycast(hit.point + hit.normal * kFaceRayLength, -hit.normal, ray,
                              2.0f * kFaceRayLength, filter))
      return false;
    return ray.collider == hit.collider && Vector3::Dot(ray.normal, hit.normal) >= kFaceCosine;
  }

  // Rises by amount; returns how far it got.
  float Up(Vector3& position, float amount) {
    if (amount <= kMinMove) return 0.0f;
    const float startY = position.y;
    QueryHit hit;
    Vector3 leftover;
    if (Advance(position, Vector3::Up * amount, hit, leftover)) flags |= CollisionFlags::Above;
    return position.y - startY;
  }

  void Side(Vector3& position, Vector3 motion) {
    Vector3 remaining = motion;
    for (int i = 0; i < s.maxIterations && remaining.SqrMagnitude() > kMinMove * kMinMove; ++i) {
      QueryHit hit;
      Vector3 leftover;
      if (!Advance(position, remaining, hit, leftover)) return;
      const CollisionFlags where = Classify(position, hit.point);
      // The rounded normal at an edge looks walkable; an edge higher than the step is a wall.
      const bool climbable = hit.point.y <= stepTop + kHemisphereTolerance || OnFace(hit);
      if (where == CollisionFlags::Below && Walkable(hit.normal) && climbable) {
        flags |= CollisionFlags::Below;
        leftover = Vector3::ProjectOnPlane(leftover, hit.normal);
      } else {
        // Too steep to walk: a wall, whichever hemisphere meets it, slid along without gaining height.
        flags |= where == CollisionFlags::Below ? CollisionFlags::Sides : where;
        Vector3 wall(hit.normal.x, 0.0f, hit.normal.z);
        const float length = wall.Magnitude();
        if (length < kMinPush) return;
        wall = wall / length;
        leftover -= wall * Vector3::Dot(leftover, wall);
        leftover.y = Math::Min(leftover.y, 0.0f);
      }
      if (Vector3::Dot(leftover, motion) <= 0.0f) return;
      remaining = leftover;
    }
  }

  // Comes down by amount: stops on walkable ground, slides down anything steeper. Returns whether it
  // ended on walkable ground.
  bool Down(Vector3& position, float amount) {
    Vector3 remaining = Vector3::Down * amount;
    for (int i = 0; i < s.maxIterations && remaining.SqrMagnitude() > kMinMove * kMinMove; ++i) {
      QueryHit hit;
      Vector3 leftover;
      if (!Advance(position, remaining, hit, leftover)) return false;
      const CollisionFlags where = Classify(position, hit.point);
      flags |= where;
      if (where == CollisionFlags::Below && Walkable(hit.normal)) {
        landingY = hit.point.y;
        return true;
      }
      leftover = Vector3::ProjectOnPlane(leftover, hit.normal);
      if (leftover.y >= 0.0f) return false;
      remaining = leftover;
    }
    return false;
  }

  void Run(Vector3& position, Vector3 displacement, float stepRise) {
    const float vertical = displacement.y;
    const Vector3 side(displacement.x, 0.0f, displacement.z);
    stepTop = position.y + s.center.y - shape.height * 0.5f + stepRise;
    const float risen = Up(position, Math::Max(vertical, 0.0f) + stepRise);
    // Above counts only where the move itself asked to rise.
    if (vertical <= 0.0f) flags = CollisionFlags::None;
    const float stepPart = Math::Clamp(risen - Math::Max(vertical, 0.0f), 0.0f, stepRise);
    Side(position, side);
    onWalkable = Down(position, Math::Max(-vertical, 0.0f) + stepPart);
  }
};

CollisionFlags CapsuleMover::Move(const CapsuleMoverSettings& settings, Vector3& position,
                                  Vector3 displacement) {
  // A broken displacement (an owner's division by a zero step, say) would carry the capsule off for good.
  if (!std::isfinite(displacement.x + displacement.y + displacement.z)) {
    _flags = CollisionFlags::None;
    return _flags;
  }
  Pass pass(*this, settings);
  pass.Depenetrate(position);
  const bool sideways =
      displacement.x * displacement.x + displacement.z * displacement.z > kMinMove * kMinMove;
  const float stepRise = IsGrounded() && sideways ? Math::Max(settings.stepOffset, 0.0f) : 0.0f;
  const Vector3 start = position;
  pass.Run(position, displacement, stepRise);
  // A step that ends on ground too steep to walk, or on an edge higher than the step, climbed what it
  // may not: the move is made again without the step.
  const float footY = start.y + settings.center.y - pass.shape.height * 0.5f;
  const bool climbedTooHigh = !pass.onWalkable || pass.landingY > footY + stepRise + kHemisphereTolerance;
  if (stepRise > 0.0f && climbedTooHigh &&
      position.y > start.y + Math::Max(displacement.y, 0.0f) + kMinPush) {
    position = start;
    pass.flags = CollisionFlags::None;
    pass.Run(position, displacement, 0.0f);
  }
  _flags = pass.flags;
  return _flags;
}

}  // namespace Engine
