/*
 * Registers the concrete physics components with the type registry in one explicit call; the
 * abstract Collider base is not in the list.
 */
#include "platform/physics_scene/physics_scene_registration.h"

#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/joints.h"
#include "platform/physics_scene/rigid_body.h"

namespace Engine {

void RegisterPlatformPhysicsSceneTypes() {
  // Core types go first, since these components derive from Behaviour.
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<SphereCollider>();
  TypeRegistry::Register<CapsuleCollider>();
  TypeRegistry::Register<MeshCollider>();
  TypeRegistry::Register<RigidBody>();
  TypeRegistry::Register<ConeTwistJoint>();
}

}  // namespace Engine
