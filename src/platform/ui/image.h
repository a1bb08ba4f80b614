#pragma once
// A graphic that shows a sprite (or a plain colour without one):
//   Simple  - the sprite stretched over the rectangle;
//   Sliced  - nine parts: corners keep their size, edges stretch along their edge, the centre both
//             ways (borders larger than the rectangle shrink in proportion);
//   Filled  - a part of the sprite by fillAmount (0..1): horizontal or vertical from fillOrigin's
//             side, or radial around a corner (90), an edge's middle (180) or the centre (360).
// preserveAspect fits Simple and Filled images inside the rectangle at the sprite's aspect, around
// the pivot.
//
// The sprite is named by atlas address and sprite name; the pixel rectangle, borders and UVs come
// from the sprite resolver the asset layer installs, or are authored directly.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/math/rect.h"
#include "platform/math/vector4.h"
#include "platform/ui/graphic.h"

namespace Engine {

// A sprite as an image draws it. uv is (u0, v0, u1, v1): (u0, v0) goes with the bottom-left corner
// of what is drawn, (u1, v1) with the top-right. border is left, bottom, right, top in pixels.
struct ImageSprite {
  std::string atlas;
  std::string name;
  Vector2 size;
  Vector4 border;
  Vector4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  // The atlas's pixels, set by whoever resolves the sprite; null draws the colour alone.
  const UiTextureSource* texture = nullptr;

  bool IsSet() const { return size.x > 0.0f && size.y > 0.0f; }
  static void DeclareFields(Fields<ImageSprite>& f) {
    f.Add("atlas", &ImageSprite::atlas);
    f.Add("name", &ImageSprite::name);
    f.Add("size", &ImageSprite::size);
    f.Add("border", &ImageSprite::border);
    f.Add("uv", &ImageSprite::uv);
  }
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
  ENGINE_OBJECT(Image, "Engine.Image", Graphic)
 public:
  // Fills in size, border and uv for the atlas and name; false when the sprite is unknown.
  using SpriteResolver = bool (*)(std::string_view atlas, std::string_view name, ImageSprite& sprite);
  static void SetSpriteResolver(SpriteResolver resolver);

  static void DeclareFields(Fields<Image>& f) {
    f.Add("sprite", &Image::_sprite);
    f.Add("type", &Image::_type);
    f.Add("fillMethod", &Image::_fillMethod);
    f.Add("fillOrigin", &Image::_fillOrigin);
    f.Add("fillAmount", &Image::_fillAmount);
    f.Add("fillClockwise", &Image::_fillClockwise);
    f.Add("fillCenter", &Image::_fillCenter);
    f.Add("preserveAspect", &Image::_preserveAspect);
  }

  void OnCreate() override;

  const ImageSprite& Sprite() const { return _sprite; }
  void SetSprite(const ImageSprite& sprite);
  // Looks the sprite up through the resolver; false (sprite unchanged) when it is unknown.
  bool SetSprite(std::string_view atlas, std::string_view name);
  ImageType Type() const { return _type; }
  void SetType(ImageType type);
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner, 0 bottom-left then
  // clockwise. Radial180 and Radial360: the edge, 0 bottom, 1 left, 2 top, 3 right.
  std::int32_t FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(std::int32_t origin);
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise);
  bool FillCenter() const { return _fillCenter; }
  void SetFillCenter(bool fill);
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve);

  // The sprite's pixel size.
  LayoutSizes Sizes() const override;
  // The sprite's atlas; a sprite authored with its rectangles but no atlas pixels has them looked up
  // through the resolver the first time it is drawn.
  UiTexture QuadTexture(std::size_t quad) const override;

 protected:
  void BuildMesh(UiMesh& mesh) const override;

 private:
  void BuildSimple(UiMesh& mesh, Rect drawn) const;
  void BuildSliced(UiMesh& mesh, Rect drawn) const;
  void BuildLinearFill(UiMesh& mesh, Rect drawn) const;
  void BuildRadialFill(UiMesh& mesh, Rect drawn) const;
  // The rectangle in own units that the sprite covers (narrowed by preserveAspect).
  Rect DrawnRect() const;
  Vector2 UvAt(Rect drawn, Vector2 local) const;
  void AddLocalRect(UiMesh& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) const;

  ImageSprite _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  std::int32_t _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _fillClockwise = true;
  bool _fillCenter = true;
  bool _preserveAspect = false;
  mutable const UiTextureSource* _foundTexture = nullptr;
  mutable bool _textureSought = false;
};

}  // namespace Engine

ENGINE_ENUM(Engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
ENGINE_ENUM(Engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
            {"Radial360", 4})
