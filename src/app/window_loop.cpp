/*
 * Runs the game frame by frame in a window until something asks it to stop. Each pass hands the
 * window's events to the game, checks the reasons to stop, gets a delta from the pacer, runs one
 * frame with it and draws the result. The hooks, when set, can keep pointer input from the game or
 * end the run. One WindowView lives as long as the loop, so the camera it remembers carries over
 * from frame to frame.
 */
#include "app/window_loop.h"

#include "app/screenshot.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/render/render_view.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/window_pointers.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace GalewayApp {

bool WindowView::Find(Engine::RenderView& view) {
  Engine::Camera* camera = _camera.Get();
  if (!camera || !camera->isMain || !camera->IsActiveAndEnabled()) {
    // Dropped before the search, so a camera that no longer qualifies is not kept when the search
    // fails.
    _camera = nullptr;
    if (!ScreenshotView(view)) return false;
    // The same camera the search above chose when one is flagged main.
    if (Engine::Camera* main = Engine::Camera::Main(); main && main->IsActiveAndEnabled()) _camera = main;
    return true;
  }
  const Engine::Transform* transform = camera->GetTransform();
  view.position = transform->GetPosition();
  view.rotation = transform->GetRotation();
  view.fieldOfView = camera->fieldOfView;
  view.nearPlane = camera->nearClipPlane;
  view.farPlane = camera->farClipPlane;
  return true;
}

void DrawWindowFrame(Engine::Window& window, WindowView& source) {
  Engine::RenderView view;
  if (source.Find(view))
    window.Render(view);
  else
    window.Clear();
}

WindowLoopResult RunWindowLoop(Engine::Runtime& runtime, Engine::Window& window, Engine::PacingClock& clock,
                               const WindowLoopSettings& settings) {
  WindowLoopResult result;
  Engine::InputState& input = runtime.Service<Engine::InputState>();
  Engine::FramePacer pacer(clock);
  WindowView source;
  Engine::WindowPointers pointers;
  while (!runtime.IsQuitRequested()) {
    window.PollEvents(input);
    const std::span<const Engine::PointerInput> fed = pointers.Collect(input);
    if (!settings.hooks || settings.hooks->TakesWindowPointers())
      for (const Engine::PointerInput& pointer : fed) Engine::EventSystem::Feed(pointer);
    // Read after the events are polled, so a close or Esc that arrived in this pass ends the loop
    // before another frame runs.
    const bool stop = (settings.stopRequested && settings.stopRequested->load(std::memory_order_relaxed)) ||
                      window.CloseRequested() || input.WasKeyPressed(Engine::Key::Escape);
    // --frames wins over an equal --max-frames: running exactly the allowed frames is not a failure.
    if (stop || (settings.frames && result.framesRun >= *settings.frames)) {
      runtime.Quit();
      break;
    }
    // With a limit of 100 and no quit, the pass after the 100th frame returns here. Quit is not
    // called, so the caller tells this ending by the flag.
    if (settings.maxFrames && result.framesRun >= *settings.maxFrames) {
      result.frameLimitReached = true;
      return result;
    }
    // Filled anew on each pass, so a target rate or maximum delta the game changes takes effect
    // with the next frame.
    Engine::PacingSettings pacing;
    pacing.vsync = window.HasVsync();
    pacing.targetFrameRate = runtime.Time().targetFrameRate;
    pacing.maximumDelta = runtime.Time().maximumDeltaTime;
    float delta = pacer.NextFrame(pacing);
    if (settings.hooks && !settings.hooks->NextFrame(delta)) {
      runtime.Quit();
      break;
    }
    runtime.RunFrame(delta);
    ++result.framesRun;
    if (settings.hooks) settings.hooks->FrameDone(delta);
    DrawWindowFrame(window, source);
    window.Present();
  }
  return result;
}

}  // namespace GalewayApp
