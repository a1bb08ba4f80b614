#pragma once
// Where a picture is taken from: a pose and a perspective projection.

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

class Camera;

struct RenderView {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  float aspect = 9.0f / 16.0f;  // width / height

  // World to view: the view looks along its local +z with +y up.
  Matrix4x4 ViewMatrix() const;
  // View to OpenGL clip space; depth runs from the near plane (-1) to the far plane (+1).
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
};

// The pose of the scene's main camera: the first active camera component marked main, then any
// active camera, then the object with the camera brain (with default projection). False when the
// scene has none of them.
// camera, when given, is set to the chosen camera component (null for the brain's object).
bool FindMainView(RenderView& view, Color* clearColor = nullptr, Camera** camera = nullptr);

}  // namespace Engine
