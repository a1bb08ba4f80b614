#pragma once
// When a sound identity last played, shared by every instance that plays under it.

#include "kit/text/guid.h"

namespace Tellwick::Kit::Core::Audio {

struct SoundRecord {
  Guid id;
  // Game time in seconds.
  float playTime = 0.0f;
};

}  // namespace Tellwick::Kit::Core::Audio
