/*
 * Supplies the matrices of a view and fills a view from the running scenes. FindMainView walks the
 * visible scenes once, remembering the best camera and the first camera brain, and then copies the
 * pose and, for a camera, its lens settings. The aspect is left to the caller.
 */
#include "platform/render/render_view.h"

#include <cmath>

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
  // The cotangent of half the vertical angle: 60 degrees gives about 1.732, and an aspect of 9/16
  // raises m00 to about 3.079.
  float f = 1.0f / std::tan(fieldOfView * 0.5f * Math::DegToRad);
  float n = nearPlane;
  float r = farPlane;
  Matrix4x4 m = Matrix4x4::Zero;
  m.m00 = f / aspect;
  m.m11 = f;
  // Left-handed: the view looks along +z, so w is +z.
  m.m22 = (r + n) / (r - n);
  // With w equal to z, a point at z = n comes out at -n / n = -1 and one at z = r at r / r = +1.
  m.m23 = -2.0f * r * n / (r - n);
  m.m32 = 1.0f;
  return m;
}

namespace {

struct MainViewSearch {
  Camera* chosen = nullptr;
  Transform* brain = nullptr;

  // Walked rather than searched by type, which would allocate on every frame.
  void Visit(SceneObject& object) {
    if (!object.IsActiveInHierarchy()) return;
    for (const auto& component : object.GetComponentList()) {
      if (!component->IsAlive()) continue;
      if (component->GetType().IsA<Camera>()) {
        auto* camera = static_cast<Camera*>(component.get());
        // The first usable camera is taken, and only a main one may replace a non-main one, so the
        // first main camera found stays.
        if (camera->IsActiveAndEnabled() && (!chosen || (camera->isMain && !chosen->isMain))) chosen = camera;
      } else if (!brain && component->GetType().IsA<CameraBrain>()) {
        brain = object.GetTransform();
      }
    }
    for (Transform* child : object.GetTransform()->GetChildren()) Visit(*child->GetSceneObject());
  }
};

}  // namespace

// Without a runtime no output is written. When only a brain is found, the view keeps the
// projection values it came with and clearColor is untouched.
bool FindMainView(RenderView& view, Color* clearColor, Camera** camera) {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return false;
  MainViewSearch search;
  for (const auto& scene : runtime->Scenes()) {
    if (scene->IsHidden()) continue;
    for (SceneObject* root : scene->Roots()) search.Visit(*root);
  }
  Transform* transform = search.brain;
  if (camera) *camera = search.chosen;
  if (Camera* chosen = search.chosen) {
    transform = chosen->GetTransform();
    view.fieldOfView = chosen->fieldOfView;
    view.nearPlane = chosen->nearClipPlane;
    view.farPlane = chosen->farClipPlane;
    if (clearColor) *clearColor = chosen->clearColor;
  }
  if (!transform) return false;
  view.position = transform->GetPosition();
  view.rotation = transform->GetRotation();
  return true;
}

}  // namespace Engine
