/*
 * Checks the conversion of Unix time to local ticks, then the reading of the current time. The
 * time zone belongs to the whole process, so each fixed case runs in a block whose guard sets the
 * zone and puts it back at the block's end.
 */
#include "platform/clock/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Engine::Clock {
namespace {

// Sets the process time zone for one test and restores it afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // Copied because setenv may invalidate the pointer; an empty optional means TZ was unset, not
    // blank.
    if (const char* old = std::getenv("TZ")) _old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (_old)
      ::setenv("TZ", _old->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> _old;
};

TEST(WallClock, CountsTicksFromYearOneInLocalTime) {
  constexpr std::int64_t kHour = 3600 * kTicksPerSecond;
  constexpr std::int64_t k2000 = 946684800;  // 2000-01-01 00:00 UTC
  {
    TimeZone utc("UTC0");
    EXPECT_EQ(kTicksAtUnixEpoch, LocalTicksFromUnix(0, 0));
    EXPECT_EQ(630822816000000000, LocalTicksFromUnix(k2000, 0));  // 2000-01-01 00:00
    EXPECT_EQ(630822816000000000 + 1234567, LocalTicksFromUnix(k2000, 1234567));
  }
  {
    // Two hours east of UTC, with summer time from the last Sunday of March.
    TimeZone east("EET-2EEST,M3.5.0/3,M10.5.0/4");
    EXPECT_EQ(630822816000000000 + 2 * kHour, LocalTicksFromUnix(k2000, 0));
    // Day 182 after 1 January 2000, a leap year, is 1 July: summer time, hence 3 hours instead of
    // 2.
    EXPECT_EQ(630822816000000000 + (182LL * 24 + 3) * kHour,
              LocalTicksFromUnix(k2000 + 182LL * 24 * 3600, 0));
  }
}

TEST(WallClock, NowAgreesWithTheSystemClock) {
  std::int64_t before = LocalTicksFromUnix(static_cast<std::int64_t>(std::time(nullptr)), 0);
  std::int64_t now = NowTicksLocal();
  // time() drops the fraction of a second, so the upper bound needs one more second.
  std::int64_t after = LocalTicksFromUnix(static_cast<std::int64_t>(std::time(nullptr)) + 1, 0);
  EXPECT_LE(before, now);
  EXPECT_LT(now, after);
}

}  // namespace
}  // namespace Engine::Clock
