/*
 * Moves a virtual camera's own transform towards its follow and look-at targets, and keeps it
 * listed with the camera system only while it is enabled. UpdatePose settles the position first
 * and derives the aim from it, and Pose then reads the result back from the transform.
 */
#include "platform/camera/virtual_camera.h"

#include "platform/camera/camera_system.h"

namespace Engine {

void VirtualCamera::OnEnabled() {
  Behaviour::OnEnabled();
  _jump = true;
  _activation = CameraSystem::Get().Add(*this);
}

void VirtualCamera::OnDisabled() {
  Behaviour::OnDisabled();
  // Uses Find, not Get, so that disabling during shutdown does not create the system again.
  if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

Vector3 VirtualCamera::WantedPosition() const {
  if (Transform* target = follow.Get()) return target->GetPosition() + followOffset;
  return GetTransform()->GetPosition();
}

Quaternion VirtualCamera::WantedRotation(Vector3 from) const {
  Transform* target = lookAt.Get();
  if (target == nullptr) return GetTransform()->GetRotation();
  const Vector3 toTarget = target->GetPosition() + lookAtOffset - from;
  // Standing on the target leaves the aim as it was.
  if (toTarget.SqrMagnitude() < 1e-8f) return GetTransform()->GetRotation();
  return Quaternion::LookRotation(toTarget);
}

void VirtualCamera::UpdatePose(float deltaTime) {
  Transform* t = GetTransform();
  const Vector3 wanted = WantedPosition();
  const Vector3 position =
      _jump ? wanted : CameraMath::Damp(t->GetPosition(), wanted, followDamping, deltaTime);
  // Aims from the damped position, not the wanted one, so the target stays framed while the body
  // lags behind.
  const Quaternion aim = WantedRotation(position);
  const Quaternion rotation =
      _jump ? aim : Quaternion::Slerp(t->GetRotation(), aim, CameraMath::DampFactor(aimDamping, deltaTime));
  _jump = false;
  t->SetPositionAndRotation(position, rotation);
}

CameraPose VirtualCamera::Pose() const {
  const Transform* t = GetTransform();
  return {t->GetPosition(), t->GetRotation(), fieldOfView};
}

}  // namespace Engine
