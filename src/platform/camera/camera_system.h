#pragma once
// The virtual cameras, brains and impulse sources of the running game. Once a frame, after every
// update and before anything draws, the active virtual cameras move, impulses advance, and each
// brain shows the live camera on its object. One per runtime.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/math/vector3.h"

namespace Engine {

class VirtualCamera;
class CameraBrain;
class CameraImpulseSource;

class CameraSystem final : public RuntimeService {
 public:
  // Runs first among the render systems, so they draw this frame's camera.
  static constexpr int kOrder = -1000;

  CameraSystem();
  ~CameraSystem() override;

  // Of the current runtime, created on first use.
  static CameraSystem& Get();
  static CameraSystem* Find();

  // Returns the activation sequence of the camera (larger for a later activation).
  std::uint64_t Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void Add(CameraImpulseSource& source);
  void Remove(CameraImpulseSource& source);

  // Among the active virtual cameras the highest priority, the most recently activated on a tie.
  VirtualCamera* Live() const;
  const std::vector<VirtualCamera*>& ActiveCameras() const { return _cameras; }
  // Sum of every running impulse, in the shown camera's own axes.
  Vector3 ImpulseOffset() const;

  void Update(float deltaTime);

 private:
  class FrameSystem;
  std::vector<VirtualCamera*> _cameras;
  std::vector<CameraBrain*> _brains;
  std::vector<CameraImpulseSource*> _sources;
  std::uint64_t _activations = 0;
  std::unique_ptr<FrameSystem> _frameSystem;
};

}  // namespace Engine
