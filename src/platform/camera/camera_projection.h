#pragma once
// Where a camera sees points, for a screen of a given size in pixels (bottom-left origin, y up).
// A viewport point is a fraction of the screen on x and y with z the distance in front of the
// camera in world units; a screen point carries that distance in z as well.

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Engine {

class Camera;

namespace CameraProjection {

Vector3 WorldToScreenPoint(const Camera& camera, Vector2 screenSize, Vector3 world);
Vector3 ViewportToScreenPoint(Vector2 screenSize, Vector3 viewport);
// The point at viewport.z in front of the camera along the ray through (viewport.x, viewport.y).
Vector3 ViewportToWorldPoint(const Camera& camera, Vector2 screenSize, Vector3 viewport);

}  // namespace CameraProjection
}  // namespace Engine
