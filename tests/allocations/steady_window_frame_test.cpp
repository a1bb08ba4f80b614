// A windowed frame of a running race allocates nothing outside the game's own frame either: events
// into the input state, pacing, drawing the main camera's view and the swap. The window is SDL's
// offscreen one, so this needs no display.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/window_loop.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/core/runtime.h"
#include "platform/input/input_state.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace {

TEST(SteadyWindowFrame, QuietWindowedFramesAllocateNothing) {
  constexpr int kFrames = 240;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  GalewaySupport::HeadlessGame game(7, "galeway_window_allocation_test");
  Engine::WindowSettings settings;
  settings.width = 90;
  settings.height = 160;
  Engine::WindowOpenError error;
  std::unique_ptr<Engine::Window> window = Engine::Window::Open(settings, error);
  if (!window) GTEST_SKIP() << "no offscreen window here: " << error.message;
  ASSERT_TRUE(game.RaceFor(3.0f)) << "the race never started";

  Engine::InputState& input = Engine::Runtime::Current().Service<Engine::InputState>();
  Engine::FramePacer pacer(Engine::SystemPacingClock());
  const Engine::PacingSettings pacing{window->HasVsync(), -1, 0.3333333f};
  GalewayApp::WindowView source;
  auto windowWork = [&] {
    window->PollEvents(input);
    pacer.NextFrame(pacing);
    GalewayApp::DrawWindowFrame(*window, source);
    window->Present();
  };
  // The first draws build the GPU copies of the meshes.
  for (int i = 0; i < 10; ++i) {
    game.Frame();
    windowWork();
  }
  std::uint64_t made = 0;
  std::string offenders;
  for (int i = 0; i < kFrames && game.Racing(); ++i) {
    game.Frame();
    const std::uint64_t before = HeapAllocationCount();
    windowWork();
    const std::uint64_t frame = HeapAllocationCount() - before;
    made += frame;
    if (frame != 0 && offenders.size() < 400)
      offenders += " frame " + std::to_string(game.frames) + ": " + std::to_string(frame) + ";";
  }
  EXPECT_EQ(0u, made) << "allocating window frames:" << offenders;
}

}  // namespace
