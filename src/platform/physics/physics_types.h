#pragma once
// Small value types shared by the physics world's API: handles, poses, filters and hit records.

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/scalar_math.h"
#include "platform/math/vector3.h"

namespace Engine {

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

// Weak reference to a collider of one PhysicsWorld. A handle whose collider was destroyed reads as
// invalid in that world (the slot's generation moved on); generation 0 is never valid.
struct ColliderHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ColliderHandle&) const = default;
};

// Weak reference to a joint, same rules as ColliderHandle.
struct JointHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const JointHandle&) const = default;
};

// Position and rotation in world space (or in a body's local space for joint frames).
struct Pose {
  Vector3 position;
  Quaternion rotation;
};

enum class BodyType : std::uint8_t {
  Static = 0,     // never moves by itself; may be re-posed by SetPose
  Kinematic = 1,  // follows the pose you set; pushes simulated bodies, is not pushed
  Simulated = 2,  // moved by the solver; read the pose back after each Step
};

// How a query treats trigger colliders.
enum class TriggerQuery : std::uint8_t {
  WorldDefault = 0,  // the world's default (PhysicsWorld::SetQueriesHitTriggers)
  Ignore = 1,
  Include = 2,
};

// Which colliders a query may report.
struct QueryFilter {
  std::uint32_t layerMask = kAllLayers;  // bit n set: colliders on layer n are tested
  TriggerQuery triggers = TriggerQuery::WorldDefault;
  ColliderHandle ignore{};  // one collider never reported, e.g. the caster's own capsule
  // Heightfield colliders are left out, for callers that test terrain themselves
  // (PhysicsWorld::OverlapHeightfields, VisitHeightfieldTriangles).
  bool skipHeightfields = false;
  // Shape casts skip their start-overlap test (callers that keep their shape clear of everything,
  // like a character motor that pushes its capsule out first); a shape that does overlap at the
  // start may then be missed.
  bool skipStartOverlaps = false;
};

// A triangle in world space (heightfields: wound so that its normal faces up the grid).
struct Triangle {
  Vector3 a;
  Vector3 b;
  Vector3 c;
};

// One query hit.
struct QueryHit {
  ColliderHandle collider;
  std::uint64_t userValue = 0;  // the collider's user value
  Vector3 point;                // on the hit collider's surface, world space
  Vector3 normal;               // surface normal, facing the caster; -direction for a start overlap
  float distance = 0.0f;        // along the cast direction; 0 when the shape overlapped at its start
  float fraction = 0.0f;        // distance / maxDistance; 0 when maxDistance is unlimited
};

// Result of a query that fills a caller buffer.
struct HitCount {
  int count = 0;     // entries written, nearest first
  int overflow = 0;  // further hits that did not fit the buffer (farther than every stored one)

  constexpr bool Overflowed() const { return overflow > 0; }
};

}  // namespace Engine
