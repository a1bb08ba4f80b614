#pragma once
// The time between windowed frames: measured on a clock, slept up to the target frame rate when the
// display does not pace the swaps, and capped so a stall does not become one huge step.

namespace Engine {

class PacingClock {
 public:
  virtual ~PacingClock() = default;
  virtual double Seconds() = 0;  // monotonic
  virtual void Sleep(double seconds) = 0;
};

// The process's steady clock and the thread's sleep.
PacingClock& SystemPacingClock();

struct PacingSettings {
  bool vsync = false;        // the swap already waits for the display
  int targetFrameRate = -1;  // frames per second; zero or less: as fast as frames come
  float maximumDelta = 0.3333333f;
};

class FramePacer {
 public:
  explicit FramePacer(PacingClock& clock) : _clock(clock) {}

  // Waits, where it must, until the next frame is due and returns its delta in seconds. The first
  // frame has nothing measured yet and gets one frame at the target rate (a 60th without one).
  float NextFrame(const PacingSettings& settings);

 private:
  PacingClock& _clock;
  double _previousFrame = 0.0;
  double _due = 0.0;  // when the next frame may start without vsync
  bool _started = false;
};

}  // namespace Engine
