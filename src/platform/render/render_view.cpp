#include "platform/render/render_view.h"

#include <cmath>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"

namespace Engine {

Matrix4x4 RenderView::ViewMatrix() const {
  return Matrix4x4::TRS(position, rotation, Vector3::One).Inverse();
}

Matrix4x4 RenderView::ProjectionMatrix() const {
  float f = 1.0f / std::tan(fieldOfView * 0.5f * Math::DegToRad);
  float n = nearPlane;
  float r = farPlane;
  Matrix4x4 m = Matrix4x4::Zero;
  m.m00 = f / aspect;
  m.m11 = f;
  // Left-handed: the view looks along +z, so w is +z.
  m.m22 = (r + n) / (r - n);
  m.m23 = -2.0f * r * n / (r - n);
  m.m32 = 1.0f;
  return m;
}

bool FindMainView(RenderView& view, Color* clearColor) {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return false;
  std::vector<Component*> cameras;
  runtime->FindAllOfType(Camera::StaticType(), cameras);
  Camera* chosen = nullptr;
  for (Component* c : cameras) {
    auto* camera = static_cast<Camera*>(c);
    if (!camera->IsActiveAndEnabled()) continue;
    if (!chosen || (camera->isMain && !chosen->isMain)) chosen = camera;
  }
  Transform* transform = nullptr;
  if (chosen) {
    transform = chosen->GetTransform();
    view.fieldOfView = chosen->fieldOfView;
    view.nearPlane = chosen->nearClipPlane;
    view.farPlane = chosen->farClipPlane;
    if (clearColor) *clearColor = chosen->clearColor;
  } else if (Component* brain = runtime->FindFirstOfType(CameraBrain::StaticType())) {
    transform = brain->GetTransform();
  }
  if (!transform) return false;
  view.position = transform->GetPosition();
  view.rotation = transform->GetRotation();
  return true;
}

}  // namespace Engine
