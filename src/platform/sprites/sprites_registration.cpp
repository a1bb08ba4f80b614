#include "platform/sprites/sprites_registration.h"

#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"
#include "platform/sprites/sprite_atlas.h"

namespace Engine {

void RegisterPlatformSpritesTypes() {
  RegisterPlatformAssetsTypes();
  TypeRegistry::Register<SpriteAtlas>();
}

}  // namespace Engine
