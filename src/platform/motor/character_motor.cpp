#include "platform/motor/character_motor.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/math/scalar_math.h"
#include "platform/motor/capsule_triangle.h"
#include "platform/motor/motor_system.h"
#include "platform/physics/physics_world.h"

namespace Engine {
namespace {

// Gap kept between the capsule and whatever it rests on or slides along, so that the next sweep
// starts clear of the surface instead of touching it.
constexpr float kSkin = 0.01f;
constexpr float kMinMove = 1e-5f;
constexpr float kMinPush = 1e-4f;
// Inner and outer ledge rays start this far to either side of the contact, this far above it, and
// find a surface at most kLedgeRayDepth below it. The offset must exceed the collision margin that
// rounds box edges (0.04), or both rays land on the same face of an edge; the start height keeps
// clear of Bullet's ray-versus-convex test, which misses faces it starts within about 0.01 of.
constexpr float kLedgeRayOffset = 0.05f;
constexpr float kLedgeRayHeight = 0.1f;
constexpr float kLedgeRayDepth = 0.25f;
// Below this distance from the capsule axis a ground contact lies under the character, not at an edge.
constexpr float kLedgeMinAxisDistance = 1e-3f;
// A normal leaning off the up axis by less than this (the sine of about 1 degree) points along it.
constexpr float kLedgeMinNormalLean = 0.02f;
constexpr float kMaxDenivelationAngle = 80.0f;
// Normal refinement: the ray starts this far out along the swept normal, and its normal replaces the
// swept one when they are within about 2.5 degrees.
constexpr float kNormalRayHeight = 0.05f;
constexpr float kNormalRefineCosine = 0.999f;
constexpr float kSameAxisCosine = 0.999999f;
// Around the boxes that decide whether the physics world's exact queries are worth running.
constexpr float kBoundsMargin = 0.05f;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings, Vector3 position,
                               Quaternion rotation)
    : _world(world), _settings(settings) {
  _position = _transientPosition = position;
  _rotation = Quaternion::Normalize(rotation);
  Init();
  _capsule = _world.CreateCollider(
      CharacterCapsuleDesc(CapsuleShape{_settings.capsuleRadius, _settings.capsuleHeight},
                           CapsulePoseAt(_position, _rotation), _settings.layer, _settings.userValue));
}

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterMotorSettings& settings,
                               ColliderHandle capsule, Vector3 position, Quaternion rotation)
    : _world(world), _ownsCapsule(false), _settings(settings) {
  _position = _transientPosition = position;
  _rotation = Quaternion::Normalize(rotation);
  Init();
  SetCapsule(capsule);
}

void CharacterMotor::Init() {
  SetMaxStableSlopeAngle(_settings.maxStableSlopeAngle);
  SetMaxStableDenivelationAngle(_settings.maxStableDenivelationAngle);
  SetGroundDetectionDistance(_settings.groundDetectionDistance);
  SetMaxStableDistanceFromLedge(_settings.maxStableDistanceFromLedge);
  SetMaxMovementIterations(_settings.maxMovementIterations);
  SetMaxDepenetrationIterations(_settings.maxDepenetrationIterations);
  _settings.capsuleRadius = Math::Max(_settings.capsuleRadius, 0.01f);
  _settings.capsuleHeight = Math::Max(_settings.capsuleHeight, 2.0f * _settings.capsuleRadius);
  SetTransientRotation(_rotation);
}

CharacterMotor::~CharacterMotor() {
  if (_system) _system->Remove(*this);
  if (_ownsCapsule) _world.DestroyCollider(_capsule);
}

void CharacterMotor::SetCapsule(ColliderHandle capsule) {
  if (_ownsCapsule && capsule != _capsule) _world.DestroyCollider(_capsule);
  _ownsCapsule = false;
  _capsule = capsule;
  _world.SetShape(_capsule, CapsuleShape{_settings.capsuleRadius, _settings.capsuleHeight});
  SyncCollider();
}

void CharacterMotor::SetColliderEnabled(bool enabled) { _world.SetEnabled(_capsule, enabled); }

void CharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
  _settings.capsuleRadius = Math::Max(radius, 0.01f);
  _settings.capsuleHeight = Math::Max(height, 2.0f * _settings.capsuleRadius);
  _settings.capsuleYOffset = yOffset;
  _world.SetShape(_capsule, CapsuleShape{_settings.capsuleRadius, _settings.capsuleHeight});
  _world.SetPose(_capsule, CapsulePoseAt(_position, _rotation));
}

void CharacterMotor::SetPosition(Vector3 position) { SetPositionAndRotation(position, _rotation); }

void CharacterMotor::SetRotation(Quaternion rotation) { SetPositionAndRotation(_position, rotation); }

void CharacterMotor::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  _position = _transientPosition = position;
  _rotation = Quaternion::Normalize(rotation);
  SetTransientRotation(_rotation);
  // A teleport is no motion: snapping must not reach further because of it.
  _lastMoveLength = 0.0f;
  SyncCollider();
}

void CharacterMotor::ForceUnground(float time) { _ungroundTime = Math::Max(_ungroundTime, time); }

void CharacterMotor::SetMaxStableSlopeAngle(float degrees) {
  _settings.maxStableSlopeAngle = Math::Clamp(degrees, 0.0f, 89.9f);
  _maxStableSlopeCosine = std::cos(_settings.maxStableSlopeAngle * Math::DegToRad);
}

void CharacterMotor::SetMaxStableDenivelationAngle(float degrees) {
  _settings.maxStableDenivelationAngle = Math::Clamp(degrees, 0.0f, kMaxDenivelationAngle);
  _snapDropPerUnit = std::tan(_settings.maxStableDenivelationAngle * Math::DegToRad);
}

void CharacterMotor::SetGroundDetectionDistance(float distance) {
  _settings.groundDetectionDistance = Math::Max(distance, 0.0f);
}

void CharacterMotor::SetMaxStableDistanceFromLedge(float distance) {
  _settings.maxStableDistanceFromLedge = Math::Max(distance, 0.0f);
}

void CharacterMotor::SetMaxMovementIterations(int iterations) {
  _settings.maxMovementIterations = Math::Max(iterations, 1);
}

void CharacterMotor::SetMaxDepenetrationIterations(int iterations) {
  _settings.maxDepenetrationIterations = Math::Max(iterations, 0);
}

Vector3 CharacterMotor::GetDirectionTangentToSurface(Vector3 direction, Vector3 surfaceNormal) const {
  return Vector3::Cross(surfaceNormal, Vector3::Cross(direction, _up)).Normalized();
}

bool CharacterMotor::IsStableNormal(Vector3 normal, Vector3 up) const {
  return Vector3::Dot(normal.Normalized(), up) >= _maxStableSlopeCosine;
}

bool CharacterMotor::IsValidCollider(ColliderHandle collider) {
  return !_controller || _controller->IsColliderValidForCollisions(collider);
}

QueryFilter CharacterMotor::Filter() const {
  return QueryFilter{_settings.collidableLayers, TriggerQuery::Ignore, _capsule};
}

Pose CharacterMotor::CapsulePoseAt(Vector3 position, Quaternion rotation) const {
  return Pose{position + rotation * Vector3(0.0f, _settings.capsuleYOffset, 0.0f), rotation};
}

void CharacterMotor::SetTransientRotation(Quaternion rotation) {
  _transientRotation = rotation;
  _up = rotation * Vector3::Up;
  _forward = rotation * Vector3::Forward;
  _right = rotation * Vector3::Right;
}

void CharacterMotor::SyncCollider() { _world.SetPose(_capsule, CapsulePoseAt(_position, _rotation)); }

void CharacterMotor::MoveCollider() { _world.MoveKinematic(_capsule, CapsulePoseAt(_position, _rotation)); }

bool CharacterMotor::BodiesNear(Vector3 boundsMin, Vector3 boundsMax) const {
  std::array<ColliderHandle, 1> any;
  const HitCount found = _world.OverlapBounds(boundsMin, boundsMax, any, BodyFilter());
  return found.count + found.overflow > 0;
}

int CharacterMotor::CharacterOverlap(Vector3 position, Quaternion rotation,
                                     std::span<ColliderHandle> results) {
  const CapsuleShape shape{_settings.capsuleRadius, _settings.capsuleHeight};
  const Pose pose = CapsulePoseAt(position, rotation);
  Vector3 boundsMin, boundsMax;
  CapsuleBounds(pose, shape.radius, shape.height, Vector3::Zero, kBoundsMargin, boundsMin, boundsMax);
  const HitCount found = BodiesNear(boundsMin, boundsMax)
                             ? _world.OverlapCapsule(shape, pose, results, BodyFilter())
                             : HitCount{};
  int count = 0;
  for (int i = 0; i < found.count; ++i) {
    if (IsValidCollider(results[i])) results[count++] = results[i];
  }
  const Vector3 reach(shape.radius + shape.height * 0.5f, shape.radius + shape.height * 0.5f,
                      shape.radius + shape.height * 0.5f);
  const int terrains = NearbyTerrains(pose.position - reach, pose.position + reach);
  for (int i = 0; i < terrains && count < static_cast<int>(results.size()); ++i) {
    const ColliderHandle terrain = _terrains[static_cast<std::size_t>(i)];
    Vector3 direction;
    float distance = 0.0f;
    if (!TerrainPenetration(terrain, pose, shape.radius, shape.radius, direction, distance)) continue;
    // In handle order, as the physics world sorts overlaps.
    int at = count;
    while (at > 0 && results[at - 1].index > terrain.index) {
      results[at] = results[at - 1];
      --at;
    }
    results[at] = terrain;
    ++count;
  }
  return count;
}

// --- the step ---------------------------------------------------------------------------------------

void CharacterMotor::Step(float deltaTime) {
  if (!_enabled || !_controller) return;
  ICharacterController& controller = *_controller;
  _transientPosition = _position;
  SetTransientRotation(_rotation);

  controller.BeforeCharacterUpdate(deltaTime);
  if (Halted()) return Finish();

  ResolveOverlaps(true, false);
  if (Halted()) return Finish();

  _lastGrounding = _grounding;
  _grounding = CharacterGroundingReport{};
  if (!MustUnground()) ProbeGround();
  if (Halted()) return Finish();
  // The step that leaves stable ground for none still names the ground it leaves.
  if (!_grounding.foundAnyGround && _lastGrounding.isStableOnGround) {
    _grounding.groundNormal = _lastGrounding.groundNormal;
  }
  controller.PostGroundingUpdate(deltaTime);
  if (Halted()) return Finish();

  // CharacterUp/Forward keep the old rotation while the controller decides the new one.
  Quaternion rotation = _transientRotation;
  const Vector3 upBefore = _up;
  controller.UpdateRotation(rotation, deltaTime);
  SetTransientRotation(Quaternion::Normalize(rotation));
  if (Halted()) return Finish();
  // Turning about the up axis leaves the capsule where it was; tilting it may push it into things.
  if (Vector3::Dot(upBefore, _up) < kSameAxisCosine) ResolveOverlaps(false, false);

  Vector3 velocity = _baseVelocity;
  controller.UpdateVelocity(velocity, deltaTime);
  if (!IsFinite(velocity)) {
    Log::Warning("Character motor: non-finite velocity from the controller; using zero");
    velocity = Vector3::Zero;
  }
  _baseVelocity = velocity;
  if (Halted()) return Finish();

  Move(deltaTime);
  _ungroundTime = Math::Max(_ungroundTime - deltaTime, 0.0f);
  if (Halted()) return Finish();

  Finish();
  controller.AfterCharacterUpdate(deltaTime);
}

// Commits the transient pose; also where a step ends early because a callback disabled the motor.
void CharacterMotor::Finish() {
  _position = _transientPosition;
  _rotation = _transientRotation;
  MoveCollider();
}

bool CharacterMotor::ResolveOverlaps(bool report, bool withinSkin) {
  const CapsuleShape shape{_settings.capsuleRadius, _settings.capsuleHeight};
  // The penetration is measured with a capsule grown by kSkin: that also gives a direction for a
  // capsule that merely touches, and pushing by the grown depth leaves exactly kSkin of gap.
  const CapsuleShape grown{_settings.capsuleRadius + kSkin, _settings.capsuleHeight + 2.0f * kSkin};
  const CapsuleShape detect = withinSkin ? grown : shape;
  bool movedAny = false;
  for (int pass = 0; pass < _settings.maxDepenetrationIterations; ++pass) {
    const Pose at = CapsulePoseAt(_transientPosition, _transientRotation);
    Vector3 boundsMin, boundsMax;
    CapsuleBounds(at, detect.radius, detect.height, Vector3::Zero, kBoundsMargin, boundsMin, boundsMax);
    const HitCount found = BodiesNear(boundsMin, boundsMax)
                               ? _world.OverlapCapsule(detect, at, _overlaps, BodyFilter())
                               : HitCount{};
    bool moved = false;
    auto pushOut = [&](ColliderHandle other, Vector3 direction, float distance) {
      // Resting at the skin gap already (within the physics world's precision): nothing to resolve.
      if (distance <= kMinPush) return true;
      if (report && pass == 0 && _controller && distance > kSkin * 1.01f) {
        _controller->OnDiscreteCollisionDetected(other);
        if (Halted()) return false;
      }
      _transientPosition += direction * distance;
      moved = true;
      return true;
    };
    for (int i = 0; i < found.count; ++i) {
      const ColliderHandle other = _overlaps[static_cast<std::size_t>(i)];
      if (!IsValidCollider(other)) continue;
      Vector3 direction;
      float distance = 0.0f;
      if (!_world.ComputePenetration(grown, CapsulePoseAt(_transientPosition, _transientRotation), other,
                                     direction, distance)) {
        continue;
      }
      if (!pushOut(other, direction, distance)) return true;
    }
    Pose pose = CapsulePoseAt(_transientPosition, _transientRotation);
    const Vector3 reach(detect.radius + detect.height * 0.5f, detect.radius + detect.height * 0.5f,
                        detect.radius + detect.height * 0.5f);
    const int terrains = NearbyTerrains(pose.position - reach, pose.position + reach);
    for (int i = 0; i < terrains; ++i) {
      const ColliderHandle terrain = _terrains[static_cast<std::size_t>(i)];
      Vector3 direction;
      float distance = 0.0f;
      pose = CapsulePoseAt(_transientPosition, _transientRotation);
      if (!TerrainPenetration(terrain, pose, detect.radius, grown.radius, direction, distance)) continue;
      if (!pushOut(terrain, direction, distance)) return true;
    }
    if (!moved) break;
    movedAny = true;
  }
  return movedAny;
}

bool CharacterMotor::SweepFirstBlocking(Vector3 from, Vector3 delta, QueryHit& hit) {
  const float length = delta.Magnitude();
  if (length <= kMinMove) return false;
  const Vector3 direction = delta / length;
  const Pose pose = CapsulePoseAt(from, _transientRotation);
  // Terrain contacts always block: the exact sweep reports only surfaces the motion closes on.
  const bool onTerrain = SweepTerrain(pose, direction, length, hit);
  // The capsule starts clear of everything (pushed out at the start of the step, and after a turn of
  // its up axis), so the sweeps skip the physics world's start-overlap test.
  QueryFilter filter = BodyFilter();
  filter.skipStartOverlaps = true;
  Vector3 boundsMin, boundsMax;
  CapsuleBounds(pose, _settings.capsuleRadius, _settings.capsuleHeight, delta, kBoundsMargin, boundsMin,
                boundsMax);
  const HitCount found =
      BodiesNear(boundsMin, boundsMax)
          ? _world.CapsuleSweepAll(CapsuleShape{_settings.capsuleRadius, _settings.capsuleHeight}, pose,
                                   pose.position + delta, _hits, filter)
          : HitCount{};
  for (int i = 0; i < found.count; ++i) {
    const QueryHit& candidate = _hits[static_cast<std::size_t>(i)];
    if (onTerrain && candidate.distance >= hit.distance) break;
    // A surface the motion runs along or leaves does not block it.
    if (candidate.distance > 0.0f && Vector3::Dot(candidate.normal, direction) >= 0.0f) continue;
    if (!IsValidCollider(candidate.collider)) continue;
    hit = candidate;
    return true;
  }
  return onTerrain;
}

// Sweeps report face normals off by up to about 1e-3 (the convex cast's tolerance), which leaves a
// sliding character a little velocity into or away from the face. Where the swept normal is within
// about 2.5 degrees of a face's, the face's exact normal is taken: a box's axis, or for meshes the
// normal of a short ray onto the contact (exact for triangles). At edges and corners the swept,
// rounded normal stays. Terrain contacts are exact already. Returns whether the contact is on a face
// (smooth shapes and terrain count as faces), not on an edge or corner.
bool CharacterMotor::RefineNormal(QueryHit& hit) const {
  switch (_world.GetShapeType(hit.collider)) {
    case ShapeType::Box: {
      const Quaternion rotation = _world.GetPose(hit.collider).rotation;
      for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        const Vector3 world = rotation * axis;
        const float dot = Vector3::Dot(world, hit.normal);
        if (Math::Abs(dot) >= kNormalRefineCosine) {
          hit.normal = dot > 0.0f ? world : -world;
          return true;
        }
      }
      return false;
    }
    case ShapeType::TriangleMesh: {
      QueryHit ray;
      if (!_world.Raycast(hit.point + hit.normal * kNormalRayHeight, -hit.normal, ray,
                          2.0f * kNormalRayHeight, Filter())) {
        return false;
      }
      if (ray.collider == hit.collider && Vector3::Dot(ray.normal, hit.normal) >= kNormalRefineCosine) {
        hit.normal = ray.normal;
        return true;
      }
      return false;
    }
    default:
      return true;
  }
}

void CharacterMotor::EvaluateStability(Vector3 normal, Vector3 point, Vector3 atPosition,
                                       Quaternion atRotation, bool probeLedge, bool onFace,
                                       HitStabilityReport& report) const {
  const Vector3 up = atRotation * Vector3::Up;
  report = HitStabilityReport{};
  report.isStable = IsStableNormal(normal, up);
  if (!probeLedge || !_settings.ledgeHandling) return;

  const Vector3 bottomCenter = atPosition + up * _settings.capsuleRadius;
  const Vector3 lateral = Vector3::ProjectOnPlane(point - bottomCenter, up);
  const float axisDistance = lateral.Magnitude();
  Vector3 towardContact;
  if (axisDistance >= kLedgeMinAxisDistance) {
    towardContact = lateral / axisDistance;
  } else {
    // Right under the axis a contact on a face is plain ground; one on an edge (a character
    // balanced on a ramp's lip) may be a ledge. A normal leaning off the up axis gives the side
    // the character is on; balanced exactly, the edge is taken as passed over, behind it.
    if (onFace) return;
    Vector3 side = Vector3::ProjectOnPlane(normal, up);
    if (side.Magnitude() < kLedgeMinNormalLean)
      side = Vector3::ProjectOnPlane(atRotation * Vector3::Forward, up);
    const float sideLength = side.Magnitude();
    if (sideLength < kLedgeMinNormalLean) return;
    towardContact = -side / sideLength;
  }

  const QueryFilter filter = Filter();
  const Vector3 above = point + up * kLedgeRayHeight;
  QueryHit ray;
  if (_world.Raycast(above - towardContact * kLedgeRayOffset, -up, ray, kLedgeRayHeight + kLedgeRayDepth,
                     filter)) {
    report.foundInnerNormal = true;
    report.innerNormal = ray.normal;
  }
  if (_world.Raycast(above + towardContact * kLedgeRayOffset, -up, ray, kLedgeRayHeight + kLedgeRayDepth,
                     filter)) {
    report.foundOuterNormal = true;
    report.outerNormal = ray.normal;
  }
  const bool innerStable = report.foundInnerNormal && IsStableNormal(report.innerNormal, up);
  const bool outerStable = report.foundOuterNormal && IsStableNormal(report.outerNormal, up);
  // An edge between walkable ground and a drop (or a too steep face), whichever side the axis is
  // on: at a ramp's lip the axis is still over the ramp, past a platform's edge it hangs over the
  // drop. Either way snapping must not pull the character round the edge.
  const bool bendsTooMuch =
      innerStable && outerStable &&
      Vector3::Angle(report.innerNormal, report.outerNormal) > _settings.maxStableDenivelationAngle;
  if (innerStable != outerStable || bendsTooMuch) {
    report.ledgeDetected = true;
    report.distanceFromLedge = axisDistance;
    // Over walkable ground the character stands on its edge; hanging over the drop, only close to it.
    report.isStable =
        (innerStable && !bendsTooMuch) ||
        axisDistance <= Math::Min(_settings.maxStableDistanceFromLedge, _settings.capsuleRadius);
  }
}

void CharacterMotor::ProbeGround() {
  const bool snapping = _settings.groundSnapping && _lastGrounding.isStableOnGround;
  const float detection = Math::Max(_settings.groundDetectionDistance, 0.0f);
  // Snapping reaches as far as the ground may have dropped away under the last step's motion.
  const float reach = detection + (snapping ? _lastMoveLength * _snapDropPerUnit : 0.0f);
  const Vector3 down = -_up;

  QueryHit hit;
  if (!SweepFirstBlocking(_transientPosition, down * (reach + kSkin), hit)) return;
  if (hit.distance <= 0.0f) {
    // Closer to something than the sweep can resolve: back off to the skin gap and probe again.
    if (!ResolveOverlaps(false, true)) return;
    if (!SweepFirstBlocking(_transientPosition, down * (reach + kSkin), hit)) return;
    // Still inside something the push-out could not resolve: no ground to trust this step.
    if (hit.distance <= 0.0f) return;
  }

  const bool onFace = RefineNormal(hit);
  const Vector3 atPosition = _transientPosition + down * hit.distance;
  HitStabilityReport report;
  EvaluateStability(hit.normal, hit.point, atPosition, _transientRotation, true, onFace, report);
  if (_controller) {
    _controller->ProcessHitStabilityReport(hit.collider, hit.normal, hit.point, atPosition,
                                           _transientRotation, report);
  }
  const bool touching = hit.distance <= detection + kSkin;
  const bool snaps = report.isStable && !report.ledgeDetected;
  // Beyond the detection distance only ground that snapping will pull the character onto counts.
  if (!touching && !(snapping && snaps)) return;
  if (_controller) {
    _controller->OnGroundHit(hit.collider, hit.normal, hit.point, report);
    if (Halted()) return;
  }

  _grounding.foundAnyGround = true;
  _grounding.isStableOnGround = report.isStable;
  _grounding.snappingPrevented = report.ledgeDetected;
  _grounding.groundNormal = hit.normal;
  _grounding.innerGroundNormal = report.foundInnerNormal ? report.innerNormal : hit.normal;
  _grounding.outerGroundNormal = report.foundOuterNormal ? report.outerNormal : hit.normal;
  _grounding.groundPoint = hit.point;
  _grounding.groundCollider = hit.collider;

  if (report.isStable && !report.ledgeDetected) {
    // Settle kSkin off the surface measured along its normal, not along the probe.
    const float normalUp = Math::Max(Vector3::Dot(hit.normal, _up), 0.2f);
    _transientPosition += down * (hit.distance - kSkin / normalUp);
  }
}

void CharacterMotor::Move(float deltaTime) {
  const Vector3 start = _transientPosition;
  Vector3 remaining = _baseVelocity * deltaTime;
  bool grounded = _grounding.isStableOnGround && !MustUnground();
  Vector3 groundNormal = _grounding.groundNormal;
  Vector3 previousNormal;
  bool hasPrevious = false;

  // Removes the part of v that runs into the plane n; where that would run back into the previous
  // plane, keeps only the part along the crease between the two.
  auto slide = [&](Vector3 v, Vector3 n) {
    if (Vector3::Dot(v, n) >= 0.0f) return v;
    Vector3 projected = Vector3::ProjectOnPlane(v, n);
    if (hasPrevious && Vector3::Dot(projected, previousNormal) < 0.0f) {
      const Vector3 crease = Vector3::Cross(previousNormal, n).Normalized();
      projected = crease * Vector3::Dot(v, crease);
    }
    return projected;
  };

  for (int iteration = 0; iteration < _settings.maxMovementIterations; ++iteration) {
    const float length = remaining.Magnitude();
    if (length <= kMinMove) break;
    const Vector3 direction = remaining / length;
    QueryHit hit;
    if (!SweepFirstBlocking(_transientPosition, direction * (length + kSkin), hit)) {
      _transientPosition += remaining;
      remaining = Vector3::Zero;
      break;
    }
    if (hit.distance <= 0.0f) {
      // Started inside something (it moved into us, or a corner pushed us into it): push out, retry.
      if (!ResolveOverlaps(false, true)) break;
      continue;
    }

    RefineNormal(hit);
    // Up to the contact, then kSkin back out along the normal: the gap stays kSkin however glancing
    // the approach (backing off along the motion would leave almost none when sliding along a face).
    const float travel = Math::Min(hit.distance, length);
    _transientPosition += direction * travel + hit.normal * kSkin;
    remaining = direction * (length - travel);

    HitStabilityReport report;
    EvaluateStability(hit.normal, hit.point, _transientPosition, _transientRotation, false, true, report);
    if (_controller) {
      _controller->ProcessHitStabilityReport(hit.collider, hit.normal, hit.point, _transientPosition,
                                             _transientRotation, report);
      _controller->OnMovementHit(hit.collider, hit.normal, hit.point, report);
      if (Halted()) break;
    }

    Vector3 n = hit.normal;
    if (report.isStable) {
      if (grounded) {
        // From walkable ground onto walkable ground: follow the new surface at the same pace.
        remaining = GetDirectionTangentToSurface(remaining, n) * remaining.Magnitude();
        _baseVelocity = GetDirectionTangentToSurface(_baseVelocity, n) * _baseVelocity.Magnitude();
        groundNormal = n;
        hasPrevious = false;
        continue;
      }
      // Landed during the move: from here on walls are met as from the ground.
      grounded = true;
      groundNormal = n;
    } else if (grounded) {
      // An obstruction met from the ground is slid along without climbing it or digging in.
      const Vector3 flat = Vector3::ProjectOnPlane(n, groundNormal).Normalized();
      if (flat.SqrMagnitude() > 0.0f) n = flat;
    }
    remaining = slide(remaining, n);
    _baseVelocity = slide(_baseVelocity, n);
    previousNormal = n;
    hasPrevious = true;
  }
  _lastMoveLength = (_transientPosition - start).Magnitude();
}

}  // namespace Engine
