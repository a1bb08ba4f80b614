#pragma once
// Contact events the physics world records during a step, read after it.

#include <array>
#include <cstdint>

#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace Engine {

enum class ContactEventType : std::uint8_t {
  TriggerEnter = 0,
  TriggerExit = 1,
  CollisionEnter = 2,
  CollisionExit = 3,
};

struct ContactPoint {
  Vector3 point;            // world space, midway between the two surfaces
  Vector3 normal;           // unit, from b towards a (pushes a out of b)
  float separation = 0.0f;  // negative while penetrating
  float impulse = 0.0f;     // normal impulse the solver applied this step
};

inline constexpr int kMaxContactPoints = 4;

// One pair event. a has the smaller handle index. The handles may already be stale when a collider
// was destroyed before the step that reports its exit; the user values stay readable here.
struct ContactEvent {
  ContactEventType type = ContactEventType::TriggerEnter;
  ColliderHandle a;
  ColliderHandle b;
  std::uint64_t userValueA = 0;
  std::uint64_t userValueB = 0;
  int pointCount = 0;  // collision enter only
  std::array<ContactPoint, kMaxContactPoints> points{};
  Vector3 normal;  // collision enter: normal of the deepest point, from b towards a
};

}  // namespace Engine
