/*
 * Registers the physics scene types first, then the two terrain types, so one call makes this
 * module and the one below it known.
 */
#include "platform/terrain_scene/terrain_scene_registration.h"

#include "platform/core/type_info.h"
#include "platform/physics_scene/physics_scene_registration.h"
#include "platform/terrain_scene/terrain.h"
#include "platform/terrain_scene/terrain_collider.h"

namespace Engine {

void RegisterPlatformTerrainSceneTypes() {
  RegisterPlatformPhysicsSceneTypes();
  TypeRegistry::Register<Terrain>();
  TypeRegistry::Register<TerrainCollider>();
}

}  // namespace Engine
