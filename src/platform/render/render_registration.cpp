/*
 * Runs the registration function of each module listed here and then adds RenderEnvironment, the
 * one type registered directly, so a single call covers them all.
 */
#include "platform/render/render_registration.h"

#include "platform/camera/camera_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particles_registration.h"
#include "platform/physics_scene/physics_scene_registration.h"
#include "platform/render/render_environment.h"
#include "platform/rendering/rendering_registration.h"
#include "platform/terrain_scene/terrain_scene_registration.h"
#include "platform/ui/ui_registration.h"

namespace Engine {

void RegisterPlatformRenderTypes() {
  RegisterPlatformCameraTypes();
  RegisterPlatformRenderingTypes();
  RegisterPlatformPhysicsSceneTypes();
  RegisterPlatformTerrainSceneTypes();
  RegisterPlatformUiTypes();
  RegisterPlatformParticlesTypes();
  TypeRegistry::Register<RenderEnvironment>();
}

}  // namespace Engine
