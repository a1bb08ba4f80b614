#pragma once
// Runs frames in a window: events in, a frame at the measured delta, the main camera's view drawn
// and shown, paced by the display or by the target frame rate.

#include <atomic>
#include <cstdint>
#include <optional>

#include "app/frame_hooks.h"
#include "platform/camera/camera.h"
#include "platform/core/ref.h"

namespace Engine {
class Runtime;
class Window;
class PacingClock;
struct RenderView;
}  // namespace Engine

namespace GalewayApp {

struct WindowLoopSettings {
  std::optional<int> frames;     // after this many frames, quit the normal way (quit hooks run)
  std::optional<int> maxFrames;  // this many frames without a quit ends the loop as a failure
  // Polled once a frame; when it turns true the game quits the normal way (set by signal handlers).
  const std::atomic<bool>* stopRequested = nullptr;
  FrameHooks* hooks = nullptr;  // a recording or a replay, when set
};

struct WindowLoopResult {
  bool frameLimitReached = false;
  std::int64_t framesRun = 0;
};

// Returns when the runtime's quit was requested (by the game, the window's close, Esc, --frames or
// a stop request) or when maxFrames frames ran without one.
WindowLoopResult RunWindowLoop(Engine::Runtime& runtime, Engine::Window& window, Engine::PacingClock& clock,
                               const WindowLoopSettings& settings);

// Where the window's picture is taken from, as for the screenshot. Finding the main camera walks
// every scene, so the one found is kept while it stays an active main camera.
class WindowView {
 public:
  bool Find(Engine::RenderView& view);

 private:
  Engine::Ref<Engine::Camera> _camera;
};

// Draws what the scenes hold now into the window's back buffer, without showing it.
void DrawWindowFrame(Engine::Window& window, WindowView& source);

}  // namespace GalewayApp
