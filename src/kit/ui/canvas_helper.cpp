/*
 * Turns screen pixels into canvas units by multiplying with a cached inverse scale, and maps
 * between world, viewport and screen through the camera projection. OnBeforeFirstFrame fills the
 * canvas, size, scale and camera that the conversions read; OnFrame later refreshes size and
 * scale, but not the camera.
 */
#include "kit/ui/canvas_helper.h"

#include "platform/camera/camera_projection.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_screen.h"

namespace Tellwick::Kit::Ui {

using Engine::Vector2;
using Engine::Vector3;

// The helper sits on the canvas's own object, so callers under one canvas share it.
CanvasHelper* CanvasHelper::Of(const Engine::SceneObject& object) {
  auto* found = object.GetComponentInParent<Engine::Canvas>();
  if (found == nullptr) return nullptr;
  Engine::SceneObject* canvasObject = found->GetSceneObject();
  auto* helper = canvasObject->GetComponent<CanvasHelper>();
  return helper != nullptr ? helper : canvasObject->AddComponent<CanvasHelper>();
}

void CanvasHelper::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  canvas = GetSceneObject()->GetComponent<Engine::Canvas>();
  // TakeScale reads canvas, so the lookup must come first; otherwise the scale would fall back to
  // 1.
  TakeScale();
  UpdateCamera();
}

void CanvasHelper::OnFrame() {
  Behaviour::OnFrame();
  // Without this a resized window would steer harder or softer than before.
  if (canvas && canvas->ScaleFactor() > 0.0f && canvas->ScaleFactor() != scaleFactor) TakeScale();
}

void CanvasHelper::TakeScale() {
  auto* rect = GetSceneObject()->GetComponent<Engine::RectTransform>();
  pixelRect = rect != nullptr ? rect->WorldRect().Size() : Engine::UiScreen::Get().Size();
  scaleFactor = canvas ? canvas->ScaleFactor() : 1.0f;
  // A canvas scale of 2 gives 0.5 here, so a point 300 pixels across lands at 150 canvas units.
  scaleFactorInv = 1.0f / scaleFactor;
}

void CanvasHelper::UpdateCamera() {
  hasCamera = false;
  camera = Engine::Camera::Main();
}

Vector3 CanvasHelper::GetViewPosition(Vector3 worldPosition) const {
  if (!camera) return {};
  Vector3 p =
      Engine::CameraProjection::WorldToScreenPoint(*camera, Engine::UiScreen::Get().Size(), worldPosition);
  // z is a distance, not a pixel count, so it is left unscaled.
  return {p.x * scaleFactorInv, p.y * scaleFactorInv, p.z};
}

Vector3 CanvasHelper::GetViewPositionOfViewport(Vector2 viewPortPoint) const {
  Vector3 p = Engine::CameraProjection::ViewportToScreenPoint(Engine::UiScreen::Get().Size(),
                                                              {viewPortPoint.x, viewPortPoint.y, 0.0f});
  return p * scaleFactorInv;
}

Vector3 CanvasHelper::GetWorldPosition(Vector2 viewPortPoint) const {
  if (!camera) return {};
  return Engine::CameraProjection::ViewportToWorldPoint(*camera, Engine::UiScreen::Get().Size(),
                                                        {viewPortPoint.x, viewPortPoint.y, 0.0f});
}

// A pivot at pixel 480 on a canvas 1920 pixels wide gives 0.25. The zero test avoids 0 / 0 while
// pixelRect is still empty.
Vector2 CanvasHelper::GetRelativePosition(const Engine::RectTransform& t) const {
  const Vector2 position = t.LocalToScreen({0.0f, 0.0f});
  // The canvas covers the screen from its origin, so its upper corner is its pixel size.
  return {position.x == 0.0f ? 0.0f : position.x / pixelRect.x,
          position.y == 0.0f ? 0.0f : position.y / pixelRect.y};
}

}  // namespace Tellwick::Kit::Ui
