/*
 * Drives the pacer with a clock that the tests move by hand, so sleeps and deltas can be compared
 * exactly and no real time passes. A step adds the frame's work to the clock and calls NextFrame,
 * which sleeps through the same clock if the frame is early and returns the seconds since the
 * previous call, cut to the maximum.
 */
#include "platform/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Time moves only when the pacer sleeps or a frame's work is said to take some.
class FakeClock final : public PacingClock {
 public:
  double Seconds() override { return now; }
  void Sleep(double seconds) override {
    sleeps.push_back(seconds);
    // The overrun is added to the clock but not to the recorded request, so tests can tell the
    // sleep asked for from the time that passed.
    now += seconds + oversleep;
  }
  double now = 100.0;
  double oversleep = 0.0;
  std::vector<double> sleeps;
};

TEST(FramePacerTest, SleepsToTheTargetRateOnlyWithoutVsyncAndCapsTheDelta) {
  struct Case {
    std::string name;
    PacingSettings settings;
    double work;  // seconds each frame takes before the pacer is asked again
    double oversleep;
    float delta;   // of the second frame
    double sleep;  // slept before it; 0: none
  };
  const float kMax = 0.3333333f;
  // At 60 fps a frame lasts 16.67 ms, so 4 ms of work leave 12.67 ms to sleep. Oversleeping by 2
  // ms makes the delta 18.67 ms, while the requested sleep stays the same.
  const std::vector<Case> cases = {
      {"a fast frame waits out its 60th", {false, 60, kMax}, 0.004, 0.0, 1.0f / 60.0f, 1.0 / 60.0 - 0.004},
      {"a 30 fps target waits longer", {false, 30, kMax}, 0.004, 0.0, 1.0f / 30.0f, 1.0 / 30.0 - 0.004},
      {"a late sleeper measures what it slept",
       {false, 60, kMax},
       0.004,
       0.002,
       1.0f / 60.0f + 0.002f,
       1.0 / 60.0 - 0.004},
      {"a slow frame does not sleep", {false, 60, kMax}, 0.050, 0.0, 0.050f, 0.0},
      {"vsync paces the swap, not the pacer", {true, 60, kMax}, 0.004, 0.0, 0.004f, 0.0},
      {"no target runs as frames come", {false, -1, kMax}, 0.004, 0.0, 0.004f, 0.0},
      {"a stall is cut to the maximum", {false, 60, kMax}, 2.0, 0.0, kMax, 0.0},
      {"a smaller maximum cuts sooner", {true, 60, 0.01f}, 0.05, 0.0, 0.01f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clock and pacer for each case, because the first frame is treated differently.
    FakeClock clock;
    clock.oversleep = c.oversleep;
    FramePacer pacer(clock);
    const float first = pacer.NextFrame(c.settings);
    // The first call has no earlier frame to measure from, so it returns one target period without
    // sleeping, or a 60th if there is no target. The maximum applies here too: 0.01 wins over
    // 0.0167.
    const double target = c.settings.targetFrameRate > 0 ? 1.0 / c.settings.targetFrameRate : 1.0 / 60.0;
    EXPECT_FLOAT_EQ(std::min(static_cast<float>(target), c.settings.maximumDelta), first);
    EXPECT_TRUE(clock.sleeps.empty());

    clock.now += c.work;
    EXPECT_NEAR(c.delta, pacer.NextFrame(c.settings), 1e-6);
    if (c.sleep > 0.0) {
      ASSERT_EQ(1u, clock.sleeps.size());
      EXPECT_NEAR(c.sleep, clock.sleeps[0], 1e-9);
    } else {
      EXPECT_TRUE(clock.sleeps.empty());
    }
  }
}

TEST(FramePacerTest, EachFrameIsMeasuredFromThePreviousOneNotFromTheStart) {
  FakeClock clock;
  FramePacer pacer(clock);
  const PacingSettings settings{false, 60, 0.3333333f};
  pacer.NextFrame(settings);
  const double works[] = {0.010, 0.030, 0.001, 0.016};
  // The 30 ms frame is reported as it is, and the 1 ms frame after it still waits for a full 60th.
  const double expected[] = {1.0 / 60.0, 0.030, 1.0 / 60.0, 1.0 / 60.0};
  const double start = clock.now;
  double sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    clock.now += works[i];
    const float delta = pacer.NextFrame(settings);
    EXPECT_NEAR(expected[i], delta, 1e-6) << "frame " << i;
    sum += delta;
  }
  // The deltas add up to the time that passed, which holds because none of them reaches the
  // maximum.
  EXPECT_NEAR(clock.now - start, sum, 1e-6);
}

TEST(FramePacerTest, AnOversleptFrameIsMadeUpByTheNextSoTheRateHolds) {
  FakeClock clock;
  clock.oversleep = 0.002;
  FramePacer pacer(clock);
  const PacingSettings settings{false, 60, 0.3333333f};
  const double start = clock.now;
  pacer.NextFrame(settings);
  const int kFrames = 60;
  for (int i = 0; i < kFrames; ++i) {
    clock.now += 0.004;
    pacer.NextFrame(settings);
  }
  // Each frame ends at most one oversleep past its due time, not one per frame.
  EXPECT_NEAR(kFrames / 60.0, clock.now - start, 0.002 + 1e-9);
  // Making up for an overrun must not let the run finish early.
  EXPECT_GE(clock.now - start, kFrames / 60.0);
}

}  // namespace
}  // namespace Engine
