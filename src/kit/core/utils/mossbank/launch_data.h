#pragma once
// The throw computed by Utils::CalculateLaunchData of the newer kit.

#include "platform/math/vector3.h"

namespace Mossbank::Kit::Core {

struct LaunchData {
  Engine::Vector3 initialVelocity;  // world units per second
  float timeToTarget = 0.0f;        // seconds

  LaunchData() = default;
  LaunchData(Engine::Vector3 initialVelocity_, float timeToTarget_)
      : initialVelocity(initialVelocity_), timeToTarget(timeToTarget_) {}
};

}  // namespace Mossbank::Kit::Core
