/*
 * Drives the object's transform from the camera that CameraSystem names as live. Show detects a
 * change of live camera, starts a blend or cuts, and mixes the outgoing pose with the live one
 * until the blend time is used up. With no live camera the object stays where it was.
 */
#include "platform/camera/camera_brain.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Engine {

void CameraBrain::OnEnabled() {
  Behaviour::OnEnabled();
  CameraSystem::Get().Add(*this);
}

void CameraBrain::OnDisabled() {
  Behaviour::OnDisabled();
  if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

float CameraBrain::BlendSeconds(const VirtualCamera* from, const VirtualCamera* to) const {
  // The order of the list decides: a broad override placed before a specific one hides it.
  for (const CameraBlendOverride& o : blendOverrides) {
    const VirtualCamera* overrideFrom = o.from.Get();
    const VirtualCamera* overrideTo = o.to.Get();
    if ((overrideFrom == nullptr || overrideFrom == from) && (overrideTo == nullptr || overrideTo == to))
      return o.seconds;
  }
  return defaultBlend;
}

void CameraBrain::Show(float deltaTime) {
  CameraSystem& system = CameraSystem::Get();
  VirtualCamera* live = system.Live();
  if (live == nullptr) return;

  if (live != _live.Get()) {
    VirtualCamera* previous = _live.Get();
    // The first camera shown is cut to, as there is no earlier pose to blend from.
    const float seconds = _hasShown ? BlendSeconds(previous, live) : 0.0f;
    if (seconds > 0.0f) {
      // IsBlending still describes the old blend here, so this must come before _blendSeconds is
      // set. A null camera leaves _blendFrom fixed at the pose last shown.
      _blendFromCamera = IsBlending() ? nullptr : previous;
      _blendFrom = _shown;
      // No time is added on the frame of the switch, so the blend begins at weight 0, on the
      // outgoing pose.
      _blendElapsed = 0.0f;
      _blendSeconds = seconds;
    } else {
      _blendSeconds = 0.0f;
    }
    _live = live;
  } else if (IsBlending()) {
    _blendElapsed += deltaTime;
  }

  CameraPose pose = live->Pose();
  if (IsBlending()) {
    if (_blendElapsed >= _blendSeconds) {
      _blendSeconds = 0.0f;
      _blendFromCamera = nullptr;
    } else {
      if (VirtualCamera* from = _blendFromCamera.Get()) {
        // An active one was moved by the system already.
        if (!from->IsActiveAndEnabled()) from->UpdatePose(deltaTime);
        _blendFrom = from->Pose();
      }
      pose = CameraMath::Mix(_blendFrom, pose, CameraMath::EaseInOut(_blendElapsed / _blendSeconds));
    }
  }
  // Stored before the shake is added, so a blend starting from this pose does not carry the shake
  // along.
  _shown = pose;
  _hasShown = true;

  const Vector3 shake = system.ImpulseOffset();
  // The rotation turns the shake from the camera's own axes into world space.
  GetTransform()->SetPositionAndRotation(pose.position + pose.rotation * shake, pose.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace Engine
