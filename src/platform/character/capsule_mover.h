#pragma once
// Collide-and-slide for an upright capsule in a physics world: a requested displacement is swept
// through the world and stops or slides where it meets colliders. Each move rises by the step
// height (when it starts on the ground), goes sideways, then comes down again, so low ledges are
// climbed; ground steeper than the slope limit is a wall that is never climbed.
//
// Runs on the calling thread; writes only into its own fixed buffers, so a move allocates nothing.

#include <array>

#include "platform/character/collision_flags.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

class PhysicsWorld;

struct CapsuleMoverSettings {
  float radius = 0.5f;
  float height = 2.0f;               // tip to tip, at least 2 * radius
  Vector3 center{0.0f, 1.0f, 0.0f};  // capsule centre relative to the position, world axes
  float skinWidth = 0.08f;           // gap kept to every surface
  float slopeLimit = 45.0f;          // degrees from up of the steepest walkable ground
  float stepOffset = 0.3f;           // highest ledge climbed without a slope
  int maxIterations = 4;             // slides per pass; what is left after them is dropped
  std::uint32_t layerMask = kAllLayers;
  ColliderHandle ignore{};  // the character's own collider
};

class CapsuleMover {
 public:
  static constexpr int kHitBufferSize = 8;
  static constexpr int kOverlapBufferSize = 8;

  explicit CapsuleMover(const PhysicsWorld& world) : _world(world) {}

  // Moves position (the capsule's reference point) by displacement as far as the world lets it and
  // returns where it touched. Triggers never block. An overlap at the start is pushed out first.
  CollisionFlags Move(const CapsuleMoverSettings& settings, Vector3& position, Vector3 displacement);

  // The flags of the last move: Below means it ended on something beneath.
  CollisionFlags Flags() const { return _flags; }
  bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
  // Forgets the last move's ground, e.g. after a teleport.
  void Reset() { _flags = CollisionFlags::None; }

 private:
  struct Pass;

  const PhysicsWorld& _world;
  CollisionFlags _flags = CollisionFlags::None;
  std::array<QueryHit, kHitBufferSize> _hits{};
  std::array<ColliderHandle, kOverlapBufferSize> _overlaps{};
};

}  // namespace Engine
