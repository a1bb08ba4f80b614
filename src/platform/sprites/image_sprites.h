#pragma once
// Canvas images find their sprites in sprite atlases loaded by address from the current asset store.

#include <string_view>

#include "platform/math/rect.h"  // image.h uses it without including it
#include "platform/sprites/sprite_atlas.h"
#include "platform/ui/image.h"

namespace Engine {

// The sprite as an image draws it: the image's bottom-left corner takes the sprite's bottom-left.
ImageSprite ToImageSprite(const Sprite& sprite, std::string_view atlasAddress);
// Looks atlas (an address) up in the current store, loading it on first use; false when the atlas
// does not load or lacks the name.
bool ResolveImageSprite(std::string_view atlas, std::string_view name, ImageSprite& sprite);

}  // namespace Engine
