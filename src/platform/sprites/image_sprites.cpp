#include "platform/sprites/image_sprites.h"

#include <string>

#include "platform/assets/asset_store.h"

namespace Engine {

ImageSprite ToImageSprite(const Sprite& sprite, std::string_view atlasAddress) {
  ImageSprite image;
  image.atlas = std::string(atlasAddress);
  image.name = sprite.name;
  image.size = Vector2(sprite.rect.z, sprite.rect.w);
  image.border = sprite.border;
  // The atlas's first row is v = 0, so the sprite's bottom edge is its larger v.
  image.uv = Vector4(sprite.uv.x, sprite.uv.w, sprite.uv.z, sprite.uv.y);
  return image;
}

bool ResolveImageSprite(std::string_view atlas, std::string_view name, ImageSprite& sprite) {
  AssetStore& store = AssetStore::Current();
  // Found atlases stay loaded for the store's life: images name them by address, not by count.
  Asset* cached = store.Find(atlas);
  auto* loaded = cached && cached->GetType().IsA(SpriteAtlas::StaticType())
                     ? static_cast<SpriteAtlas*>(cached)
                     : nullptr;
  if (!loaded) loaded = store.Load<SpriteAtlas>(atlas);
  const Sprite* found = loaded ? loaded->Find(name) : nullptr;
  if (!found) return false;
  sprite = ToImageSprite(*found, atlas);
  return true;
}

}  // namespace Engine
