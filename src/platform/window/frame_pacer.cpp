#include "platform/window/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {
namespace {

class SteadyPacingClock final : public PacingClock {
 public:
  double Seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

}  // namespace

PacingClock& SystemPacingClock() {
  static SteadyPacingClock clock;
  return clock;
}

float FramePacer::NextFrame(const PacingSettings& settings) {
  const bool paced = settings.targetFrameRate > 0;
  const double slot = paced ? 1.0 / settings.targetFrameRate : 1.0 / 60.0;
  double now = _clock.Seconds();
  if (!_started) {
    _started = true;
    _previousFrame = now;
    _due = now + slot;
    return std::min(static_cast<float>(slot), settings.maximumDelta);
  }
  if (!settings.vsync && paced) {
    // Due times advance by whole slots, so a sleep that overran is made up by the next frame and
    // the rate holds; a frame that came late starts the count anew rather than rushing the next.
    const bool late = now >= _due;
    if (!late) {
      _clock.Sleep(_due - now);
      now = _clock.Seconds();
    }
    _due = late ? now + slot : _due + slot;
  }
  const double delta = std::max(now - _previousFrame, 0.0);
  _previousFrame = now;
  return std::min(static_cast<float>(delta), settings.maximumDelta);
}

}  // namespace Engine
