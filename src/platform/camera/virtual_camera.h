#pragma once
// A candidate view for the main camera: a body that follows its target at an offset and an aim that
// keeps its look-at target framed, both damped. The camera brain shows the live one; the virtual
// camera moves its own object to the pose it wants, so an inactive one keeps its last pose.

#include <cstdint>

#include "platform/camera/camera_math.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace Engine {

class VirtualCamera : public Behaviour {
  ENGINE_OBJECT(VirtualCamera, "Engine.VirtualCamera", Behaviour)
 public:
  static void DeclareFields(Fields<VirtualCamera>& f) {
    f.Add("priority", &VirtualCamera::priority)
        .Add("follow", &VirtualCamera::follow)
        .Add("lookAt", &VirtualCamera::lookAt)
        .Add("followOffset", &VirtualCamera::followOffset)
        .Add("followDamping", &VirtualCamera::followDamping)
        .Add("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Add("aimDamping", &VirtualCamera::aimDamping)
        .Add("fieldOfView", &VirtualCamera::fieldOfView);
  }

  int priority = 10;
  // Without a follow target the body stays where the object is; without a look-at target the aim
  // keeps the object's rotation.
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vector3 followOffset{0.0f, 2.0f, -6.0f};  // world space, from the follow target
  Vector3 followDamping{0.2f, 0.2f, 0.2f};  // seconds, per axis
  Vector3 lookAtOffset;                     // world space, from the look-at target
  float aimDamping = 0.1f;                  // seconds
  float fieldOfView = 60.0f;

  void OnEnabled() override;
  void OnDisabled() override;

  // Moves toward the wanted pose by deltaTime; the first update after activation jumps there.
  void UpdatePose(float deltaTime);
  CameraPose Pose() const;
  // Where the body and aim head, undamped.
  Vector3 WantedPosition() const;
  Quaternion WantedRotation(Vector3 from) const;
  // Grows with each activation across all virtual cameras: the latest activated is the largest.
  std::uint64_t ActivationSequence() const { return _activation; }

 private:
  std::uint64_t _activation = 0;
  bool _jump = true;
};

}  // namespace Engine
