#include "kit/text/kit_text_registration.h"

#include "kit/text/game_asset.h"
#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"

namespace Tellwick::Kit::Core {

void RegisterKitTextTypes() {
  ::Engine::RegisterPlatformAssetsTypes();
  Engine::TypeRegistry::Register<GameAsset>();
}

}  // namespace Tellwick::Kit::Core
