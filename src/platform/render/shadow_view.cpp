#include "platform/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/scalar_math.h"

namespace Engine {

ShadowView FitShadowView(const RenderView& view, Vector3 sunDirection, float distance, int resolution,
                         float casterReach) {
  const float nearDepth = view.nearPlane;
  const float farDepth = std::clamp(distance, nearDepth + 1e-3f, std::max(view.farPlane, nearDepth + 1e-3f));
  const float tanY = std::tan(view.fieldOfView * 0.5f * Math::DegToRad);
  const float tanX = tanY * view.aspect;
  // The smallest sphere through the slice's corners has its centre on the view axis, where the near
  // and far corners are equally far; past the far corners' own radius it sits at the far plane.
  const float k = tanX * tanX + tanY * tanY;
  float centreDepth = 0.5f * (nearDepth + farDepth) * (1.0f + k);
  centreDepth = std::min(centreDepth, farDepth);
  const float farCorner = std::hypot(farDepth - centreDepth, farDepth * std::sqrt(k));
  const float nearCorner = std::hypot(nearDepth - centreDepth, nearDepth * std::sqrt(k));
  // Rounded up to a whole texel count, so the texel size too is the same every frame.
  ShadowView shadow;
  const float texels = static_cast<float>(std::max(resolution, 1));
  shadow.radius = std::max(farCorner, nearCorner);
  shadow.texelSize = 2.0f * shadow.radius / texels;

  const Vector3 sun = sunDirection.SqrMagnitude() > 0.0f ? sunDirection.Normalized() : Vector3{0, -1, 0};
  const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3::Forward : Vector3::Up;
  const Matrix4x4 lightView = Matrix4x4::Rotate(Quaternion::LookRotation(sun, up)).Inverse();

  const Vector3 centre = view.position + view.rotation * Vector3{0.0f, 0.0f, centreDepth};
  Vector3 c = lightView.MultiplyPoint3x4(centre);
  c.x = std::floor(c.x / shadow.texelSize) * shadow.texelSize;
  c.y = std::floor(c.y / shadow.texelSize) * shadow.texelSize;

  const float r = shadow.radius;
  const float zNear = c.z - r - std::max(casterReach, 0.0f);
  const float zFar = c.z + r;
  Matrix4x4 ortho = Matrix4x4::Zero;
  ortho.m00 = 1.0f / r;
  ortho.m03 = -c.x / r;
  ortho.m11 = 1.0f / r;
  ortho.m13 = -c.y / r;
  ortho.m22 = 2.0f / (zFar - zNear);
  ortho.m23 = -(zFar + zNear) / (zFar - zNear);
  ortho.m33 = 1.0f;
  shadow.viewProjection = ortho * lightView;
  return shadow;
}

}  // namespace Engine
