#pragma once
// What a behaviour is told about a collision: the other collider and the contact.

#include <array>

#include "platform/math/vector3.h"
#include "platform/physics/contact_event.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidbody = nullptr;  // the other collider's body, if it has one
  SceneObject* sceneObject = nullptr;
  int contactCount = 0;
  std::array<ContactPoint, kMaxContactPoints> contacts{};
  Vector3 normal;  // pushes the receiver out of the other collider
  Vector3 relativeVelocity;
};

}  // namespace Engine
