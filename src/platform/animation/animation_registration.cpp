/*
 * Registers the clip and player types with the TypeRegistry, once the registrations of the core
 * and assets modules they build on have run.
 */
#include "platform/animation/animation_registration.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/assets/assets_registration.h"
#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformAnimationTypes() {
  RegisterPlatformCoreTypes();
  RegisterPlatformAssetsTypes();
  TypeRegistry::Register<AnimationClip>();
  TypeRegistry::Register<AnimationPlayer>();
}

}  // namespace Engine
