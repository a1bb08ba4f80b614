/*
 * Turns the system clock into local-time ticks by splitting it into whole seconds and a remainder,
 * then adding the zone offset.
 */
#include "platform/clock/wall_clock.h"

#include <chrono>
#include <ctime>

namespace Engine::Clock {

std::int64_t LocalTicksFromUnix(std::int64_t unixSeconds, std::int64_t subSecondTicks) {
  std::time_t moment = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  long offsetSeconds = 0;
  // If the conversion fails the offset stays 0 and the result is in UTC.
  if (::localtime_r(&moment, &local) != nullptr) offsetSeconds = local.tm_gmtoff;
  return kTicksAtUnixEpoch + (unixSeconds + offsetSeconds) * kTicksPerSecond + subSecondTicks;
}

std::int64_t NowTicksLocal() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  std::int64_t seconds = sinceEpoch.count() / kTicksPerSecond;
  std::int64_t rest = sinceEpoch.count() % kTicksPerSecond;
  // Division truncates towards zero, so one tick before 1970 gives second 0 and rest -1, corrected
  // here to second -1 and rest 9,999,999.
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return LocalTicksFromUnix(seconds, rest);
}

}  // namespace Engine::Clock
