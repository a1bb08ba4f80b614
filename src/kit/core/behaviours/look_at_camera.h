#pragma once
// Turns its object, after each frame's updates, so its forward axis points at the camera with the
// world up as up. With a visibility controller it runs only while its renderer is in view.

#include "kit/core/behaviours/on_visibility_changed_controller.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace Tellwick::Kit::Core {

class LookAtCamera : public Engine::Behaviour {
  ENGINE_OBJECT(LookAtCamera, "Tellwick.Kit.Core.LookAtCamera", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<LookAtCamera>& f) {
    f.Add("cameraTransform", &LookAtCamera::cameraTransform);
    f.Add("thisTransform", &LookAtCamera::thisTransform);
    f.Add("_visibilityChangedController", &LookAtCamera::_visibilityChangedController);
  }

  // Unset: the main camera's, looked up before the first frame.
  Engine::Ref<Engine::Transform> cameraTransform;
  Engine::Ref<Engine::Transform> thisTransform;
  Engine::Ref<OnVisibilityChangedController> _visibilityChangedController;

  void OnBeforeFirstFrame() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

 private:
  void OnBecameVisible() { SetEnabled(true); }
  void OnBecameInvisible() { SetEnabled(false); }
};

}  // namespace Tellwick::Kit::Core
