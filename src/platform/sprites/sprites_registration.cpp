/*
 * Registers the assets and UI modules, then SpriteAtlas, and hands Image the function that turns
 * an atlas address and name into a sprite.
 */
#include "platform/sprites/sprites_registration.h"

#include "platform/assets/assets_registration.h"
#include "platform/core/type_info.h"
#include "platform/sprites/image_sprites.h"
#include "platform/sprites/sprite_atlas.h"
#include "platform/ui/ui_registration.h"

namespace Engine {

void RegisterPlatformSpritesTypes() {
  RegisterPlatformAssetsTypes();
  RegisterPlatformUiTypes();
  TypeRegistry::Register<SpriteAtlas>();
  Image::SetSpriteResolver(&ResolveImageSprite);
}

}  // namespace Engine
