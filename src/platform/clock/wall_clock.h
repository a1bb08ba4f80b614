#pragma once
// Wall-clock stamps as 64-bit counts of 100-nanosecond ticks since 0001-01-01 00:00.

#include <cstdint>

namespace Engine::Clock {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00 (proleptic Gregorian calendar).
inline constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

// The current local time (the system's time zone, daylight saving included) in ticks.
std::int64_t NowTicksLocal();

// Local-time ticks for a moment given as seconds and 100-nanosecond ticks since the Unix epoch (UTC);
// the zone offset in force at that moment is applied.
std::int64_t LocalTicksFromUnix(std::int64_t unixSeconds, std::int64_t subSecondTicks);

}  // namespace Engine::Clock
