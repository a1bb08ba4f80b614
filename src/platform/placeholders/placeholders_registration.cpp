/*
 * Registers three placeholder types with TypeRegistry through an explicit call, after the assets
 * registration, since PhysicsMaterial derives from Asset.
 */
#include "platform/placeholders/placeholders_registration.h"

#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"
#include "platform/placeholders/feedback_player.h"
#include "platform/placeholders/physics_material.h"
#include "platform/placeholders/timeline_player.h"

namespace Engine {

void RegisterPlatformPlaceholdersTypes() {
  RegisterPlatformAssetsTypes();
  TypeRegistry::Register<TimelinePlayer>();
  TypeRegistry::Register<PhysicsMaterial>();
  TypeRegistry::Register<FeedbackPlayer>();
}

}  // namespace Engine
