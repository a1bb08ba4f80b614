/*
 * Puts the asset types in the type registry after the core module's types, so a caller needs one
 * call for both.
 */
#include "platform/assets/assets_registration.h"

#include "platform/assets/asset.h"
#include "platform/assets/scene_object_template.h"
#include "platform/assets/text_asset.h"
#include "platform/core/core_registration.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformAssetsTypes() {
  RegisterPlatformCoreTypes();
  TypeRegistry::Register<Asset>();
  TypeRegistry::Register<TextAsset>();
  TypeRegistry::Register<SceneObjectTemplate>();
}

}  // namespace Engine
