#pragma once
// Engine-side systems (physics, motors, input, rendering, audio) plugged into the frame loop.

namespace Engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
  // After every behaviour's OnPhysicsStep of one fixed step.
  virtual void OnPhysicsStep(float fixedDeltaTime) {}
  // Once a frame, before the per-frame step.
  virtual void OnInput() {}
  // Once a frame, after the after-frame step.
  virtual void OnRender() {}
};

}  // namespace Engine
