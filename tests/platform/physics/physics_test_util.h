/*
 * Fills in collider descriptions from a few arguments and generates terrain heights from a fixed
 * formula, so tests get the same scene on every run.
 */
#pragma once
// Small builders shared by the physics tests.

#include <cmath>
#include <vector>

#include "platform/physics/physics_world.h"

namespace Engine::PhysicsTest {

// The extents are half sizes: {1, 1, 1} makes a box 2 units wide. The body type comes after layer
// and trigger here, but before them in AddSphere.
inline ColliderHandle AddBox(PhysicsWorld& world, Vector3 center, Vector3 halfExtents, int layer = 0,
                             bool trigger = false, BodyType type = BodyType::Static, std::uint64_t user = 0) {
  ColliderDesc desc;
  desc.shape = BoxShape{halfExtents};
  desc.pose.position = center;
  desc.layer = layer;
  desc.isTrigger = trigger;
  desc.bodyType = type;
  desc.userValue = user;
  return world.CreateCollider(desc);
}

inline ColliderHandle AddSphere(PhysicsWorld& world, Vector3 center, float radius,
                                BodyType type = BodyType::Static, int layer = 0, bool trigger = false) {
  ColliderDesc desc;
  desc.shape = SphereShape{radius};
  desc.pose.position = center;
  desc.bodyType = type;
  desc.layer = layer;
  desc.isTrigger = trigger;
  return world.CreateCollider(desc);
}

// A gently bumpy grid: heights in 0..1 of the vertical size.
inline std::vector<float> BumpyHeights(int samplesX, int samplesZ) {
  std::vector<float> h(static_cast<std::size_t>(samplesX) * samplesZ);
  for (int z = 0; z < samplesZ; ++z) {
    for (int x = 0; x < samplesX; ++x) {
      // The waves add at most 0.25 and 0.1 either way, so heights stay between 0.15 and 0.85.
      h[static_cast<std::size_t>(z) * samplesX + x] =
          0.5f + 0.25f * std::sin(0.7f * x) * std::cos(0.45f * z) + 0.1f * std::sin(1.3f * (x + z));
    }
  }
  return h;
}

}  // namespace Engine::PhysicsTest
