/*
 * Steps the runtime frame by frame, checking for a stop request, then both frame limits, then the
 * hooks before each one.
 */
#include "app/headless_loop.h"

#include "platform/core/runtime.h"

namespace GalewayApp {

HeadlessLoopResult RunHeadlessLoop(Engine::Runtime& runtime, const HeadlessLoopSettings& settings) {
  HeadlessLoopResult result;
  while (!runtime.IsQuitRequested()) {
    bool stop = settings.stopRequested && settings.stopRequested->load(std::memory_order_relaxed);
    // --frames wins over an equal --max-frames: running exactly the allowed frames is not a failure.
    if (stop || (settings.frames && result.framesRun >= *settings.frames)) {
      runtime.Quit();
      break;
    }
    // With a limit of 3, a quit requested during the third frame ends the while loop first, so it
    // is no failure.
    if (settings.maxFrames && result.framesRun >= *settings.maxFrames) {
      result.end = HeadlessLoopEnd::FrameLimitReached;
      return result;
    }
    // Set afresh each pass, so a hook's replacement lasts one frame.
    float delta = settings.frameDelta;
    if (settings.hooks && !settings.hooks->NextFrame(delta)) {
      runtime.Quit();
      break;
    }
    runtime.RunFrame(delta);
    ++result.framesRun;
    if (settings.hooks) settings.hooks->FrameDone(delta);
  }
  result.end = HeadlessLoopEnd::Quit;
  return result;
}

}  // namespace GalewayApp
