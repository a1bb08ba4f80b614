#pragma once
// A canvas graphic that shows rich-text markup (see rich_text_markup.h) in its rectangle. The font
// size is in canvas units; the text is shaped and rasterized at the size it has on the screen.
//
// It lays its text out again only when something the layout depends on changed (text, font size,
// colour, the rectangle's size on the screen, alignment, wrap, overflow, line spacing, font, sprite
// atlas); a rectangle that only moved rebuilds the mesh from the quads it has. The layout is brought
// up to date after each frame's steps, so it is ready headless and for whatever draws it.
//
// Mesh quad i is Layout().quads[i]: a glyph quad samples glyph atlas page quads[i].page of
// UsedFont()->Atlas(), a sprite quad the sprite atlas. UVs take the first row of an atlas as v = 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/sprites/sprite_atlas.h"
#include "platform/text/font_asset.h"
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

ENGINE_ENUM(Engine::HorizontalAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2})
ENGINE_ENUM(Engine::VerticalAlignment, {"Top", 0}, {"Middle", 1}, {"Bottom", 2})
ENGINE_ENUM(Engine::TextOverflow, {"Overflow", 0}, {"Truncate", 1}, {"Ellipsis", 2})

namespace Engine {

class RichTextLabel : public Graphic {
  ENGINE_OBJECT(RichTextLabel, "Engine.RichTextLabel", Graphic)
 public:
  static void DeclareFields(Fields<RichTextLabel>& f) {
    f.Add("text", &RichTextLabel::_text);
    f.Add("font", &RichTextLabel::_font);
    f.Add("spriteAtlas", &RichTextLabel::_spriteAtlas);
    f.Add("fontSize", &RichTextLabel::_fontSize);
    f.Add("horizontalAlignment", &RichTextLabel::_horizontal);
    f.Add("verticalAlignment", &RichTextLabel::_vertical);
    f.Add("wrap", &RichTextLabel::_wrap);
    f.Add("overflow", &RichTextLabel::_overflow);
    f.Add("lineSpacing", &RichTextLabel::_lineSpacing);
  }

  const std::string& Text() const { return _text; }
  void SetText(std::string_view text);
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  HorizontalAlignment Horizontal() const { return _horizontal; }
  VerticalAlignment Vertical() const { return _vertical; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap);
  TextOverflow Overflow() const { return _overflow; }
  void SetOverflow(TextOverflow overflow);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);
  // Empty: the default font (FontAsset::kDefaultAddress), loaded from the current asset store.
  void SetFont(FontAsset* font);
  void SetSpriteAtlas(SpriteAtlas* atlas);

  // The text's quads as it is now, in screen pixels from the rectangle's top-left corner (y down),
  // laid out again first if anything changed. Empty when there is no font to draw with (logged once).
  const TextLayout& Layout() const;
  // The font the layout uses; null when none could be loaded.
  Font* UsedFont() const;
  // Times the text was laid out (parsed, shaped and placed).
  std::uint64_t LayoutCount() const { return _layoutCount; }

  // Preferred size: the text as laid out now, in canvas units.
  LayoutSizes Sizes() const override;
  void OnAfterFrame() override;

 protected:
  void BuildMesh(UiMesh& mesh) const override;

 private:
  // What the last layout was made from.
  struct Inputs {
    const Font* font = nullptr;
    const SpriteAtlas* sprites = nullptr;
    Color color;
    Vector2 pixelSize;
    float pixelFontSize = 0.0f;
    bool operator==(const Inputs& other) const;
  };
  void Changed();

  std::string _text;
  Ref<FontAsset> _font;
  Ref<SpriteAtlas> _spriteAtlas;
  float _fontSize = 24.0f;
  HorizontalAlignment _horizontal = HorizontalAlignment::Left;
  VerticalAlignment _vertical = VerticalAlignment::Top;
  bool _wrap = true;
  TextOverflow _overflow = TextOverflow::Overflow;
  float _lineSpacing = 1.0f;

  mutable bool _dirty = true;
  mutable bool _reportedNoFont = false;
  mutable Inputs _laidOutFrom;
  mutable Ref<FontAsset> _defaultFont;
  mutable RichTextParser _parser;
  mutable std::vector<TextRun> _runs;
  mutable TextLayouter _layouter;
  mutable TextLayout _layout;
  mutable std::uint64_t _layoutCount = 0;
};

}  // namespace Engine
