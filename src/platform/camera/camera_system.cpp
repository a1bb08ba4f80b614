/*
 * Keeps plain, non-owning pointers to the registered virtual cameras, brains and impulse sources,
 * and updates them once per render through a small system hooked into the runtime. Each object
 * joins with Add and must leave with Remove before it dies, because Update and Live dereference
 * every stored pointer. Adding the same object twice leaves a single entry.
 */
#include "platform/camera/camera_system.h"

#include <algorithm>

#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/camera/virtual_camera.h"

namespace Engine {

class CameraSystem::FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(CameraSystem& owner) : _owner(owner) {}
  int Order() const override { return kOrder; }
  void OnRender() override { _owner.Update(Runtime::Current().Time().deltaTime); }

 private:
  CameraSystem& _owner;
};

CameraSystem::CameraSystem() : _frameSystem(std::make_unique<FrameSystem>(*this)) {
  // Room for a level's rig, so enabling cameras during a race does not allocate.
  _cameras.reserve(16);
  _brains.reserve(2);
  _sources.reserve(8);
  Runtime::Current().AddSystem(_frameSystem.get());
}

CameraSystem::~CameraSystem() {
  // The runtime may already be gone at this point. While it exists it must let go of the raw
  // pointer before _frameSystem is destroyed.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_frameSystem.get());
}

CameraSystem& CameraSystem::Get() { return Runtime::Current().Service<CameraSystem>(); }

CameraSystem* CameraSystem::Find() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime != nullptr ? runtime->FindService<CameraSystem>() : nullptr;
}

std::uint64_t CameraSystem::Add(VirtualCamera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
  // The counter rises even when the camera is already listed, so a repeated Add still returns a
  // larger number.
  return ++_activations;
}

void CameraSystem::Remove(VirtualCamera& camera) { std::erase(_cameras, &camera); }

void CameraSystem::Add(CameraBrain& brain) {
  if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) { std::erase(_brains, &brain); }

void CameraSystem::Add(CameraImpulseSource& source) {
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void CameraSystem::Remove(CameraImpulseSource& source) { std::erase(_sources, &source); }

VirtualCamera* CameraSystem::Live() const {
  VirtualCamera* live = nullptr;
  // Priorities 10, 20, 20 with sequences 3, 1, 2 select the last camera: 20 beats 10, then
  // sequence 2 beats 1. With no cameras the result stays null.
  for (VirtualCamera* camera : _cameras) {
    if (live == nullptr || camera->priority > live->priority ||
        (camera->priority == live->priority && camera->ActivationSequence() > live->ActivationSequence()))
      live = camera;
  }
  return live;
}

Vector3 CameraSystem::ImpulseOffset() const {
  Vector3 sum;
  for (const CameraImpulseSource* source : _sources) sum += source->Offset();
  return sum;
}

void CameraSystem::Update(float deltaTime) {
  for (VirtualCamera* camera : _cameras) camera->UpdatePose(deltaTime);
  for (CameraImpulseSource* source : _sources) source->Advance(deltaTime);
  // Brains come last so that the poses and impulse offsets they can read already belong to this
  // frame.
  for (CameraBrain* brain : _brains) brain->Show(deltaTime);
}

}  // namespace Engine
