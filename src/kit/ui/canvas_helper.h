#pragma once
// Converts between world, viewport and canvas positions for the canvas on its object, and carries
// the canvas's scale factor so drag inputs can turn screen pixels into canvas units. Its values are
// taken before its first frame (until then scaleFactorInv is 0, so drags read as no movement) and
// again whenever the canvas's scale changes, as it does when the window is resized.

#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class CanvasHelper : public Engine::Behaviour {
  ENGINE_OBJECT(CanvasHelper, "Tellwick.Kit.Ui.CanvasHelper", Engine::Behaviour)
 public:
  Engine::Ref<Engine::Canvas> canvas;
  // The canvas's size in screen pixels.
  Engine::Vector2 pixelRect;
  // Screen pixels per canvas unit, and its inverse.
  float scaleFactor = 0.0f;
  float scaleFactorInv = 0.0f;
  bool hasCamera = false;
  Engine::Ref<Engine::Camera> camera;

  // The helper of the nearest canvas at or above object, added to that canvas when missing; null
  // when object lies on no canvas.
  static CanvasHelper* Of(const Engine::SceneObject& object);

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  // Overlay canvases have no camera of their own, so the main camera is taken.
  void UpdateCamera();
  // Canvas units of where the camera shows a world position; z is the distance in front of it.
  Engine::Vector3 GetViewPosition(Engine::Vector3 worldPosition) const;
  // Canvas units of a viewport point (fractions of the screen).
  Engine::Vector3 GetViewPositionOfViewport(Engine::Vector2 viewPortPoint) const;
  Engine::Vector3 GetWorldPosition(Engine::Vector2 viewPortPoint) const;
  // The rectangle's pivot as fractions of the canvas's pixel size; an axis exactly at 0 stays 0.
  Engine::Vector2 GetRelativePosition(const Engine::RectTransform& t) const;

 private:
  void TakeScale();
};

}  // namespace Tellwick::Kit::Ui
