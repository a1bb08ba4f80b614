#pragma once
// An image with named rectangles cut from it, loaded from a JSON data file that names its PNG:
//
//   { "type": "Engine.SpriteAtlas", "fields": { "image": "ui/ui_atlas.png", "sprites": [
//       { "name": "panel", "rect": [0, 0, 32, 32], "border": [8, 8, 8, 8] } ] } }
//
// ("type" may be left out when the loading code asks for a SpriteAtlas.)
// Rectangles are x, y, width, height in pixels from the image's top-left corner; borders (the parts a
// sliced image keeps unstretched) are left, bottom, right, top in pixels. UVs run from the top-left
// (0, 0) to the bottom-right (1, 1). A missing or undecodable image, or a sprite outside it, fails
// the load with a message naming the file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/vector4.h"

namespace Engine {

struct SpriteRect {
  std::string name;
  Vector4 rect;
  Vector4 border;

  static void DeclareFields(Fields<SpriteRect>& f) {
    f.Add("name", &SpriteRect::name);
    f.Add("rect", &SpriteRect::rect);
    f.Add("border", &SpriteRect::border);
  }
};

struct Sprite {
  std::string name;
  Vector4 rect;    // pixels: x, y, width, height
  Vector4 border;  // pixels: left, bottom, right, top
  Vector4 uv;      // u0, v0, u1, v1
  float Width() const { return rect.z; }
  float Height() const { return rect.w; }
};

class SpriteAtlas : public Asset {
  ENGINE_OBJECT(SpriteAtlas, "Engine.SpriteAtlas", Asset)
 public:
  static void DeclareFields(Fields<SpriteAtlas>& f) {
    f.Add("image", &SpriteAtlas::_image);
    f.Add("sprites", &SpriteAtlas::_rects);
  }

  void OnLoaded() override;

  // Decodes a PNG held in memory and cuts the sprites from it; false with error set when it cannot.
  bool Build(std::span<const std::uint8_t> png, std::vector<SpriteRect> rects, std::string& error);

  // Null for a name the atlas lacks.
  const Sprite* Find(std::string_view name) const;
  const std::vector<Sprite>& Sprites() const { return _sprites; }
  const std::string& ImageAddress() const { return _image; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Row-major RGBA, 4 bytes a pixel.
  std::span<const std::uint8_t> Pixels() const { return _pixels; }

 private:
  std::string _image;
  std::vector<SpriteRect> _rects;
  std::vector<Sprite> _sprites;
  std::vector<std::uint8_t> _pixels;
  int _width = 0;
  int _height = 0;
};

}  // namespace Engine
