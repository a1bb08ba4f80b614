/*
 * Registers the capsule character controller with the type registry, once the physics scene types
 * it builds on are registered.
 */
#include "platform/character_scene/character_scene_registration.h"

#include "platform/character_scene/capsule_character_controller.h"
#include "platform/core/type_info.h"
#include "platform/physics_scene/physics_scene_registration.h"

namespace Engine {

void RegisterPlatformCharacterSceneTypes() {
  RegisterPlatformPhysicsSceneTypes();
  TypeRegistry::Register<CapsuleCharacterController>();
}

}  // namespace Engine
