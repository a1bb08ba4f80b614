/*
 * Exposes chosen helpers of the older kit through private inheritance, so a helper neither named
 * in a using-declaration nor wrapped here cannot be called through this class.
 */
#pragma once
// The newer kit's helpers: a subset of the older kit's, with the same behaviour.

#include "kit/core/utils/mossbank/launch_data.h"
#include "kit/core/utils/utils.h"

namespace Mossbank::Kit::Core {

class Utils : private Tellwick::Kit::Core::Utils {
  using Base = Tellwick::Kit::Core::Utils;

 public:
  Utils() = delete;

  using Base::Ceil;
  using Base::CeilToInt;
  using Base::Floor;
  using Base::FloorToInt;
  using Base::GetRandom;
  using Base::LayerInMask;
  using Base::RequireComponent;
  using Base::Round;
  using Base::RoundToInt;
  using Base::SetActive;

  static LaunchData CalculateLaunchData(Engine::Vector3 startPosition, Engine::Vector3 targetPosition,
                                        float h, float gravity) {
    // The base call returns the older kit's record, which does not convert to the derived one, so
    // a new record is built from its two values.
    const auto data = Base::CalculateLaunchData(startPosition, targetPosition, h, gravity);
    return LaunchData(data.initialVelocity, data.timeToTarget);
  }
};

}  // namespace Mossbank::Kit::Core
