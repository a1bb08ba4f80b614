#pragma once
// A label that shows rich-text markup (see rich_text_markup.h) in its own rectangle. It lays its text
// out again only when something it depends on changed (text, style, rectangle, font, sprite atlas);
// otherwise Layout() hands back the quads it made before. The layout is brought up to date after each
// frame's steps, so whatever draws it finds it ready.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/sprites/sprite_atlas.h"
#include "platform/text/font_asset.h"
#include "platform/text/text_layout.h"

ENGINE_ENUM(Engine::HorizontalAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2})
ENGINE_ENUM(Engine::VerticalAlignment, {"Top", 0}, {"Middle", 1}, {"Bottom", 2})
ENGINE_ENUM(Engine::TextOverflow, {"Overflow", 0}, {"Truncate", 1}, {"Ellipsis", 2})

namespace Engine {

class RichTextLabel : public Behaviour {
  ENGINE_OBJECT(RichTextLabel, "Engine.RichTextLabel", Behaviour)
 public:
  static void DeclareFields(Fields<RichTextLabel>& f) {
    f.Add("text", &RichTextLabel::_text);
    f.Add("font", &RichTextLabel::_font);
    f.Add("spriteAtlas", &RichTextLabel::_spriteAtlas);
    f.Add("fontSize", &RichTextLabel::_fontSize);
    f.Add("color", &RichTextLabel::_color);
    f.Add("size", &RichTextLabel::_size);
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
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  // Width and height of the rectangle the text is laid out in, pixels.
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size);
  // What the text is laid out with: the rectangle's size, alignment, wrap, overflow and line spacing.
  TextLayoutSettings Settings() const;
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  void SetWrap(bool wrap);
  void SetOverflow(TextOverflow overflow);
  void SetLineSpacing(float spacing);
  // Empty: the default font (FontAsset::kDefaultAddress), loaded from the current asset store.
  void SetFont(FontAsset* font);
  void SetSpriteAtlas(SpriteAtlas* atlas);

  // The quads of the text as it is now, laid out again first if anything changed. Empty when there is
  // no font to draw with (logged once).
  const TextLayout& Layout();
  // The font the layout uses; null when none could be loaded.
  Font* UsedFont();
  // Times the text was laid out (parsed, shaped and placed).
  std::uint64_t LayoutCount() const { return _layoutCount; }

  void OnAfterFrame() override;

 private:
  std::string _text;
  Ref<FontAsset> _font;
  Ref<SpriteAtlas> _spriteAtlas;
  float _fontSize = 24.0f;
  Color _color = Color::White;
  Vector2 _size = Vector2(160.0f, 40.0f);
  HorizontalAlignment _horizontal = HorizontalAlignment::Left;
  VerticalAlignment _vertical = VerticalAlignment::Top;
  bool _wrap = true;
  TextOverflow _overflow = TextOverflow::Overflow;
  float _lineSpacing = 1.0f;

  bool _dirty = true;
  bool _reportedNoFont = false;
  const Font* _laidOutWith = nullptr;
  const SpriteAtlas* _laidOutSprites = nullptr;
  Ref<FontAsset> _defaultFont;
  std::vector<TextRun> _runs;
  TextLayouter _layouter;
  TextLayout _layout;
  std::uint64_t _layoutCount = 0;
};

}  // namespace Engine
