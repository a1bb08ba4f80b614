#pragma once
// Joints a ragdoll needs, between two simulated bodies. Frames are given in each body's local space
// (relative to the collider's pose); the joint pulls the two frames together.

#include "platform/physics/physics_types.h"

namespace Engine {

// Ball joint with a cone limit: the twist axis is each frame's +x; swing1 limits swinging about the
// frame's z axis, swing2 about its y axis, twist the rotation about x. Angles in degrees.
struct ConeTwistJointDesc {
  ColliderHandle bodyA;
  ColliderHandle bodyB;
  Pose frameA;
  Pose frameB;
  float swingSpan1 = 45.0f;
  float swingSpan2 = 45.0f;
  float twistSpan = 30.0f;
  bool collideConnected = false;  // whether the two bodies still collide with each other
};

// Hinge about each frame's +z axis, limited to lowAngle..highAngle degrees.
struct HingeJointDesc {
  ColliderHandle bodyA;
  ColliderHandle bodyB;
  Pose frameA;
  Pose frameB;
  float lowAngle = -45.0f;
  float highAngle = 45.0f;
  bool collideConnected = false;
};

}  // namespace Engine
