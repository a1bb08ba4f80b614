#pragma once
// Everything needed to create a collider, optionally with a rigid body.

#include <cstdint>

#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_types.h"

namespace Engine {

struct ColliderDesc {
  ColliderShape shape = BoxShape{};
  Pose pose;
  int layer = 0;  // 0..31
  bool isTrigger = false;
  bool enabled = true;
  std::uint64_t userValue = 0;  // free for the owner, e.g. the id of the component that owns it

  BodyType bodyType = BodyType::Static;
  float mass = 1.0f;  // simulated bodies only; values below 1e-4 are raised to it
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  Vector3 linearVelocity;
  Vector3 angularVelocity;  // radians per second
};

// A character's capsule: kinematic, so casts and overlaps of others (AI probes, triggers) meet it
// while the character's own motor moves it with SetPose.
inline ColliderDesc CharacterCapsuleDesc(const CapsuleShape& capsule, const Pose& pose, int layer,
                                         std::uint64_t userValue) {
  ColliderDesc desc;
  desc.shape = capsule;
  desc.pose = pose;
  desc.layer = layer;
  desc.userValue = userValue;
  desc.bodyType = BodyType::Kinematic;
  return desc;
}

}  // namespace Engine
