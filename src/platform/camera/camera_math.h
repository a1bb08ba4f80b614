#pragma once
// The arithmetic of virtual cameras, apart from any scene: damping that does not depend on the frame
// rate, the ease of a blend, and the mix of two poses.

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity;
  float fieldOfView = 60.0f;
};

namespace CameraMath {

// Share of the remaining gap closed over deltaTime when damping is the time constant: after one
// damping time about 63 % is closed, whatever the frame rate. No damping (<= 0) closes it at once.
float DampFactor(float damping, float deltaTime);
float Damp(float current, float target, float damping, float deltaTime);
// Per axis, each with its own time constant.
Vector3 Damp(Vector3 current, Vector3 target, Vector3 damping, float deltaTime);

// Smooth ease of a blend's progress: slow start, slow end; clamped to 0..1.
float EaseInOut(float t);

// The pose at weight, clamped to 0..1 (0 = from, 1 = to).
CameraPose Mix(const CameraPose& from, const CameraPose& to, float weight);

}  // namespace CameraMath
}  // namespace Engine
