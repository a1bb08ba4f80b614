/*
 * Finds the main camera and builds the matrices that take world space to clip space, the view from
 * the object's transform and the projection from the lens fields. Nothing is cached, so changed
 * fields show in the next call.
 */
#include "platform/camera/camera.h"

#include <cmath>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"

namespace Engine {

Camera* Camera::Main() {
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  // Kept between calls to reuse its storage, and cleared each time so that no stale pointers
  // remain.
  static thread_local std::vector<Component*> found;
  found.clear();
  runtime->FindAllOfType(Camera::StaticType(), found);
  for (Component* c : found) {
    auto* camera = static_cast<Camera*>(c);
    if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

Matrix4x4 Camera::Perspective(float fov, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(fov * Math::DegToRad * 0.5f);
  const float depth = farPlane - nearPlane;
  Matrix4x4 m;
  m.m00 = f / aspect;
  m.m11 = f;
  // With near 1 and far 3 this gives 2 and m23 gives -3: z = 1 yields -1 / 1 = -1, and z = 3
  // yields 3 / 3 = 1.
  m.m22 = (farPlane + nearPlane) / depth;
  m.m23 = -2.0f * farPlane * nearPlane / depth;
  m.m32 = 1.0f;
  return m;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform* t = GetTransform();
  const Quaternion inverse = Quaternion::Inverse(t->GetRotation());
  // The translation applies first, moving the camera to the origin before the world is turned
  // around it.
  return Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(-t->GetPosition());
}

}  // namespace Engine
