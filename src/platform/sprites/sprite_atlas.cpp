/*
 * Cuts named sprites, with their UVs, from a decoded PNG and keeps its pixels. OnLoaded fetches
 * the image through the current asset store and passes the bytes to Build, which also accepts
 * bytes from elsewhere. Build checks everything in locals before touching a member, so a failed
 * call keeps the earlier contents.
 */
#include "platform/sprites/sprite_atlas.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>

#include "platform/assets/asset_store.h"

namespace Engine {

namespace {

std::string Describe(const Vector4& v) {
  auto number = [](float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  };
  return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ", " + number(v.w) + "]";
}

}  // namespace

void SpriteAtlas::OnLoaded() {
  Asset::OnLoaded();
  std::string text;
  std::string error;
  if (_image.empty()) {
    FailLoad("fields.image names no PNG file");
    return;
  }
  if (!AssetStore::Current().ReadText(_image, text, &error)) {
    FailLoad("its image '" + _image + "' could not be read: " + error);
    return;
  }
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!Build(bytes, _rects, error)) FailLoad("its image '" + _image + "': " + error);
}

bool SpriteAtlas::Build(std::span<const std::uint8_t> png, std::vector<SpriteRect> rects,
                        std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // stb_image takes the length as an int, so a larger input skips decoding and joins the failure
  // path.
  stbi_uc* decoded = png.size() > static_cast<std::size_t>(INT_MAX)
                         ? nullptr
                         : stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height,
                                                 &channels, STBI_rgb_alpha);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    error = std::string("it is not a PNG image that can be decoded (") + (reason ? reason : "unknown") + ")";
    return false;
  }
  // STBI_rgb_alpha gives four bytes a pixel whatever the file holds. Copying and freeing before
  // the checks lets them return early without a leak.
  std::vector<std::uint8_t> pixels(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(decoded);
  std::vector<Sprite> sprites;
  for (const SpriteRect& rect : rects) {
    const Vector4& r = rect.rect;
    const Vector4& b = rect.border;
    if (rect.name.empty()) {
      error = "a sprite has no name";
      return false;
    }
    // Written as a negated "all hold" so that a NaN, whose comparisons are false, is refused too.
    if (!(r.x >= 0 && r.y >= 0 && r.z > 0 && r.w > 0 && r.x + r.z <= width && r.y + r.w <= height)) {
      error = "sprite '" + rect.name + "' rect " + Describe(r) + " is not inside the " +
              std::to_string(width) + " x " + std::to_string(height) + " image";
      return false;
    }
    if (!(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 && b.x + b.z <= r.z && b.y + b.w <= r.w)) {
      error = "sprite '" + rect.name + "' border " + Describe(b) + " does not fit its rect " + Describe(r);
      return false;
    }
    Sprite sprite;
    sprite.name = rect.name;
    sprite.rect = r;
    sprite.border = b;
    // In a 128 x 64 image, rect [32, 0, 32, 32] gives (0.25, 0, 0.5, 0.5).
    sprite.uv = Vector4(r.x / width, r.y / height, (r.x + r.z) / width, (r.y + r.w) / height);
    sprites.push_back(std::move(sprite));
  }
  _pixels = std::move(pixels);
  _width = width;
  _height = height;
  _rects = std::move(rects);
  _sprites = std::move(sprites);
  return true;
}

// With duplicate names the first wins. The pointer holds until Build next replaces the sprites.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = std::find_if(_sprites.begin(), _sprites.end(), [&](const Sprite& s) { return s.name == name; });
  return it == _sprites.end() ? nullptr : &*it;
}

}  // namespace Engine
