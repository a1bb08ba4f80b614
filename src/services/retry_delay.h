#pragma once
// The wait before the next load after consecutive failed loads: 2, 4, 8, 16, 32, then 64 seconds.

#include <algorithm>

namespace Mossbank::Galeway {

inline float AdRetryDelay(int retryAttempt) {
  return static_cast<float>(1 << std::min(6, std::max(0, retryAttempt)));
}

}  // namespace Mossbank::Galeway
