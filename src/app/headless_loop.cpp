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
    if (settings.maxFrames && result.framesRun >= *settings.maxFrames) {
      result.end = HeadlessLoopEnd::FrameLimitReached;
      return result;
    }
    runtime.RunFrame(settings.frameDelta);
    ++result.framesRun;
  }
  result.end = HeadlessLoopEnd::Quit;
  return result;
}

}  // namespace GalewayApp
