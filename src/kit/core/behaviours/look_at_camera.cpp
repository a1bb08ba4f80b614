/*
 * Aims its transform at the camera's position after each frame, and lets an optional visibility
 * controller switch it on and off. The references and subscriptions are set up before the first
 * frame; from then on the controller's events enable or disable this component, which decides
 * whether the aiming runs.
 */
#include "kit/core/behaviours/look_at_camera.h"

#include "platform/camera/camera.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core {

void LookAtCamera::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  thisTransform = GetTransform();
  if (!cameraTransform)
    if (Engine::Camera* main = Engine::Camera::Main()) cameraTransform = main->GetTransform();
  if (OnVisibilityChangedController* visibility = _visibilityChangedController.Get()) {
    visibility->onBecameVisible.Add(this, &LookAtCamera::OnBecameVisible);
    visibility->onBecameInvisible.Add(this, &LookAtCamera::OnBecameInvisible);
    // The controller reported before this listened; take up its current answer.
    if (visibility->IsActiveAndEnabled()) SetEnabled(visibility->IsVisible());
  }
}

void LookAtCamera::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  Engine::Transform* self = thisTransform.Get();
  const Engine::Transform* target = cameraTransform.Get();
  // A camera that was never found or has since gone leaves the rotation as it was.
  if (!self || !target) return;
  self->LookAt(target->GetPosition(), Engine::Vector3::Up);
}

void LookAtCamera::OnDestroyed() {
  Behaviour::OnDestroyed();
  if (OnVisibilityChangedController* visibility = _visibilityChangedController.Get()) {
    visibility->onBecameVisible.RemoveAllOf(this);
    visibility->onBecameInvisible.RemoveAllOf(this);
  }
}

}  // namespace Tellwick::Kit::Core
