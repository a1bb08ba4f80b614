#pragma once
// A camera: the projection a picture is taken with from its object's pose.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace Engine {

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, "Engine.Camera", Behaviour)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.35f, 0.7f, 0.95f, 1.0f};  // where no sky is set
  bool isMain = true;

  static void DeclareFields(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("isMain", &Camera::isMain);
  }
};

}  // namespace Engine
