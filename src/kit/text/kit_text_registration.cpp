/*
 * Enters the text kit's object types in the engine's type registry through one call, after the
 * platform asset types and the kit core types.
 */
#include "kit/text/kit_text_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/text/color_asset.h"
#include "kit/text/exposed_variables.h"
#include "kit/text/game_asset.h"
#include "kit/text/game_config_asset.h"
#include "kit/text/game_item_asset.h"
#include "kit/text/game_manager.h"
#include "kit/text/localization_asset.h"
#include "kit/text/text_auto_formation_settings.h"
#include "kit/text/text_list_asset.h"
#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"

namespace Tellwick::Kit::Core {

void RegisterKitTextTypes() {
  ::Engine::RegisterPlatformAssetsTypes();
  RegisterKitCoreTypes();
  // GameAsset goes in ahead of LocalizationAsset, GameConfigAsset and GameItemAsset, which derive
  // from it. LocalizedText has no entry: it is a plain struct held by value in LocalizationAsset's
  // items, not an ENGINE_OBJECT class.
  Engine::TypeRegistry::Register<GameAsset>();
  Engine::TypeRegistry::Register<ColorAsset>();
  Engine::TypeRegistry::Register<ColorPaletteAsset>();
  Engine::TypeRegistry::Register<TextListAsset>();
  Engine::TypeRegistry::Register<ExposedVariables>();
  Engine::TypeRegistry::Register<VariablesAsset>();
  Engine::TypeRegistry::Register<TextAutoFormationSettings>();
  Engine::TypeRegistry::Register<LocalizationAsset>();
  Engine::TypeRegistry::Register<GameConfigAsset>();
  Engine::TypeRegistry::Register<GameItemAsset>();
  Engine::TypeRegistry::Register<GameManager>();
}

}  // namespace Tellwick::Kit::Core
