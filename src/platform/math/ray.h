#pragma once
// Half-line from an origin along a unit direction.

#include "platform/math/vector3.h"

namespace Engine {

class Ray {
 public:
  constexpr Ray() = default;
  // direction is normalized here; a (nearly) zero direction stays zero.
  Ray(Vector3 origin, Vector3 direction) : _origin(origin), _direction(direction.Normalized()) {}

  Vector3 Origin() const { return _origin; }
  Vector3 Direction() const { return _direction; }
  void SetOrigin(Vector3 origin) { _origin = origin; }
  void SetDirection(Vector3 direction) { _direction = direction.Normalized(); }

  // The point distance units along the ray.
  Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

 private:
  Vector3 _origin;
  Vector3 _direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
