#include "app/window_loop.h"

#include "app/screenshot.h"
#include "platform/core/runtime.h"
#include "platform/input/input_state.h"
#include "platform/render/render_view.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace GalewayApp {

void DrawWindowFrame(Engine::Window& window) {
  Engine::RenderView view;
  if (ScreenshotView(view))
    window.Render(view);
  else
    window.Clear();
}

WindowLoopResult RunWindowLoop(Engine::Runtime& runtime, Engine::Window& window, Engine::PacingClock& clock,
                               const WindowLoopSettings& settings) {
  WindowLoopResult result;
  Engine::InputState& input = runtime.Service<Engine::InputState>();
  Engine::FramePacer pacer(clock);
  while (!runtime.IsQuitRequested()) {
    window.PollEvents(input);
    const bool stop = (settings.stopRequested && settings.stopRequested->load(std::memory_order_relaxed)) ||
                      window.CloseRequested() || input.WasKeyPressed(Engine::Key::Escape);
    // --frames wins over an equal --max-frames: running exactly the allowed frames is not a failure.
    if (stop || (settings.frames && result.framesRun >= *settings.frames)) {
      runtime.Quit();
      break;
    }
    if (settings.maxFrames && result.framesRun >= *settings.maxFrames) {
      result.frameLimitReached = true;
      return result;
    }
    Engine::PacingSettings pacing;
    pacing.vsync = window.HasVsync();
    pacing.targetFrameRate = runtime.Time().targetFrameRate;
    pacing.maximumDelta = runtime.Time().maximumDeltaTime;
    runtime.RunFrame(pacer.NextFrame(pacing));
    ++result.framesRun;
    DrawWindowFrame(window);
    window.Present();
  }
  return result;
}

}  // namespace GalewayApp
