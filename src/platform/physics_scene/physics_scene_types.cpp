/*
 * Lists the same six component types as RegisterPlatformPhysicsSceneTypes, here through a macro at
 * namespace scope; keep both in step.
 */
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/joints.h"
#include "platform/physics_scene/rigid_body.h"

ENGINE_REGISTER_TYPE(Engine::BoxCollider)
ENGINE_REGISTER_TYPE(Engine::SphereCollider)
ENGINE_REGISTER_TYPE(Engine::CapsuleCollider)
ENGINE_REGISTER_TYPE(Engine::MeshCollider)
ENGINE_REGISTER_TYPE(Engine::RigidBody)
ENGINE_REGISTER_TYPE(Engine::ConeTwistJoint)
