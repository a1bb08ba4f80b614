#pragma once
// Runs frames back to back at a fixed delta, without a window and without pacing.

#include <atomic>
#include <cstdint>
#include <optional>

#include "app/frame_hooks.h"

namespace Engine {
class Runtime;
}

namespace GalewayApp {

struct HeadlessLoopSettings {
  float frameDelta = 1.0f / 60.0f;  // seconds of unscaled time per frame
  std::optional<int> frames;        // after this many frames, quit the normal way (quit hooks run)
  std::optional<int> maxFrames;     // this many frames without a quit ends the loop as a failure
  // Polled once a frame; when it turns true the game quits the normal way (set by signal handlers).
  const std::atomic<bool>* stopRequested = nullptr;
  FrameHooks* hooks = nullptr;  // a recording or a replay, when set
};

enum class HeadlessLoopEnd { Quit, FrameLimitReached };

struct HeadlessLoopResult {
  HeadlessLoopEnd end = HeadlessLoopEnd::Quit;
  std::int64_t framesRun = 0;
};

// Returns when the runtime's quit was requested (by the game, --frames or a stop request) or when
// maxFrames frames ran without one.
HeadlessLoopResult RunHeadlessLoop(Engine::Runtime& runtime, const HeadlessLoopSettings& settings);

}  // namespace GalewayApp
