/*
 * Registers both terrain types by macro at file scope, outside any function.
 */
#include "platform/terrain_scene/terrain.h"
#include "platform/terrain_scene/terrain_collider.h"

ENGINE_REGISTER_TYPE(Engine::Terrain)
ENGINE_REGISTER_TYPE(Engine::TerrainCollider)
