// A race that is on and settled allocates nothing per frame: the game played headless by the bot
// until racing, then frames in which nothing was logged (no crash, landing, revival or level end)
// must not touch the heap, the physics library's allocator included.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/physics/physics_allocations.h"

namespace {

std::uint64_t Allocations() { return HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount(); }

TEST(SteadyRaceFrame, QuietFramesOfARunningRaceAllocateNothing) {
  constexpr int kFrames = 900;
  constexpr int kEnoughQuietFrames = 300;
  Engine::CountPhysicsLibraryAllocations();
  GalewaySupport::HeadlessGame game(7, "galeway_allocation_test");
  ASSERT_TRUE(game.RaceFor(3.0f)) << "the race never started";

  int quietFrames = 0;
  std::uint64_t quietAllocations = 0;
  std::string offenders;
  for (int i = 0; i < kFrames && game.Racing(); ++i) {
    const std::uint64_t lines = game.sink.lines;
    const std::uint64_t before = Allocations();
    game.Frame();
    const std::uint64_t made = Allocations() - before;
    if (game.sink.lines != lines) continue;
    ++quietFrames;
    quietAllocations += made;
    if (made != 0 && offenders.size() < 400)
      offenders += " frame " + std::to_string(game.frames) + ": " + std::to_string(made) + ";";
  }
  EXPECT_GE(quietFrames, kEnoughQuietFrames) << "too few quiet frames to measure";
  EXPECT_EQ(0u, quietAllocations) << "allocating quiet frames:" << offenders;
}

}  // namespace
