#pragma once
// What a frame loop lets a recording or a replay do around each frame.

namespace GalewayApp {

class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Before a frame: may replace delta (seconds) with its own; false ends the run the normal way.
  virtual bool NextFrame(float& delta) { return true; }
  // After the frame ran with delta.
  virtual void FrameDone(float delta) {}
  // Whether the window's mouse and fingers reach the game.
  virtual bool TakesWindowPointers() const { return true; }
};

}  // namespace GalewayApp
