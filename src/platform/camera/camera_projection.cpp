#include "platform/camera/camera_projection.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/scalar_math.h"
#include "platform/math/vector4.h"

namespace Engine::CameraProjection {

namespace {
float Aspect(Vector2 screenSize) { return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f; }
}  // namespace

Vector3 WorldToScreenPoint(const Camera& camera, Vector2 screenSize, Vector3 world) {
  const Vector4 view = camera.ViewMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = camera.ProjectionMatrix(Aspect(screenSize)) * Vector4(view.x, view.y, view.z, 1.0f);
  // A point on the camera's plane has no projection; keep it at the screen's centre rather than
  // dividing by zero.
  const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w + 1.0f) * 0.5f * screenSize.x, (clip.y / w + 1.0f) * 0.5f * screenSize.y, view.z};
}

Vector3 ViewportToScreenPoint(Vector2 screenSize, Vector3 viewport) {
  return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z};
}

Vector3 ViewportToWorldPoint(const Camera& camera, Vector2 screenSize, Vector3 viewport) {
  const float tanHalf = std::tan(camera.fieldOfView * Math::DegToRad * 0.5f);
  const float aspect = Aspect(screenSize);
  // The view looks along +z, so a point at distance d spans d * tan(fov / 2) up and down.
  const Vector3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect * viewport.z,
                      (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
  const Transform* t = camera.GetTransform();
  return t->GetPosition() + t->GetRotation() * local;
}

}  // namespace Engine::CameraProjection
