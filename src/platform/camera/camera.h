#pragma once
// The lens a view is drawn through: perspective, looking along its object's +z.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"

namespace Engine {

class Camera : public Behaviour {
  ENGINE_OBJECT(Camera, "Engine.Camera", Behaviour)
 public:
  static void DeclareFields(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("clearColor", &Camera::clearColor)
        .Add("isMain", &Camera::isMain);
  }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  bool isMain = false;

  // The enabled camera flagged main on an active object (the first found), or null.
  static Camera* Main();

  // Clip space of the left-handed view: x right, y up, w = view-space z; depth runs from -1 at the
  // near plane to 1 at the far plane.
  static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // World to view space: the inverse of the object's position and rotation (scale ignored).
  Matrix4x4 ViewMatrix() const;
};

}  // namespace Engine
