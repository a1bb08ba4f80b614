#pragma once
// The throw computed by Utils::CalculateLaunchData of the newer kit: a record of its own with the
// older kit's fields.

#include "kit/core/utils/launch_data.h"

namespace Mossbank::Kit::Core {

struct LaunchData : Tellwick::Kit::Core::LaunchData {
  using Tellwick::Kit::Core::LaunchData::LaunchData;
};

}  // namespace Mossbank::Kit::Core
