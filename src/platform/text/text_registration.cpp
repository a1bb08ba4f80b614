/*
 * Registers the types of the sprite and UI modules before the font asset and the label, so callers
 * need just this one call.
 */
#include "platform/text/text_registration.h"

#include "platform/core/type_info.h"
#include "platform/sprites/sprites_registration.h"
#include "platform/text/font_asset.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/ui_registration.h"

namespace Engine {

void RegisterPlatformTextTypes() {
  RegisterPlatformSpritesTypes();
  RegisterPlatformUiTypes();
  TypeRegistry::Register<FontAsset>();
  TypeRegistry::Register<RichTextLabel>();
}

}  // namespace Engine
