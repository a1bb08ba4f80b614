#include "platform/text/rich_text_label.h"

#include "platform/assets/asset_store.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Engine {

void RichTextLabel::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text);
  _dirty = true;
}

void RichTextLabel::SetFontSize(float size) {
  if (size == _fontSize) return;
  _fontSize = size;
  _dirty = true;
}

void RichTextLabel::SetColor(Color color) {
  if (color.r == _color.r && color.g == _color.g && color.b == _color.b && color.a == _color.a) return;
  _color = color;
  _dirty = true;
}

void RichTextLabel::SetSize(Vector2 size) {
  if (size.x == _size.x && size.y == _size.y) return;
  _size = size;
  _dirty = true;
}

void RichTextLabel::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  if (horizontal == _horizontal && vertical == _vertical) return;
  _horizontal = horizontal;
  _vertical = vertical;
  _dirty = true;
}

void RichTextLabel::SetWrap(bool wrap) {
  if (wrap == _wrap) return;
  _wrap = wrap;
  _dirty = true;
}

void RichTextLabel::SetOverflow(TextOverflow overflow) {
  if (overflow == _overflow) return;
  _overflow = overflow;
  _dirty = true;
}

void RichTextLabel::SetLineSpacing(float spacing) {
  if (spacing == _lineSpacing) return;
  _lineSpacing = spacing;
  _dirty = true;
}

void RichTextLabel::SetFont(FontAsset* font) {
  _font = font;
  _dirty = true;
}

void RichTextLabel::SetSpriteAtlas(SpriteAtlas* atlas) {
  _spriteAtlas = atlas;
  _dirty = true;
}

TextLayoutSettings RichTextLabel::Settings() const {
  TextLayoutSettings settings;
  settings.width = _size.x;
  settings.height = _size.y;
  settings.horizontal = _horizontal;
  settings.vertical = _vertical;
  settings.wrap = _wrap;
  settings.overflow = _overflow;
  settings.lineSpacing = _lineSpacing;
  return settings;
}

Font* RichTextLabel::UsedFont() {
  if (FontAsset* font = _font.Get()) return font->GetFont();
  if (!_defaultFont && !_reportedNoFont) {
    _defaultFont = AssetStore::Current().Load<FontAsset>(FontAsset::kDefaultAddress);
    if (!_defaultFont) {
      _reportedNoFont = true;
      Log::Error(this,
                 "Label '{0}' has no font and the default font '{1}' could not be loaded; it shows nothing.",
                 GetSceneObject() ? GetSceneObject()->GetName() : GetName(), FontAsset::kDefaultAddress);
    }
  }
  FontAsset* fallback = _defaultFont.Get();
  return fallback ? fallback->GetFont() : nullptr;
}

const TextLayout& RichTextLabel::Layout() {
  Font* font = UsedFont();
  const SpriteAtlas* sprites = _spriteAtlas.Get();
  if (!_dirty && font == _laidOutWith && sprites == _laidOutSprites) return _layout;
  _dirty = false;
  _laidOutWith = font;
  _laidOutSprites = sprites;
  if (!font) {
    _layout.quads.clear();
    _layout.lines.clear();
    return _layout;
  }
  TextStyle base;
  base.size = _fontSize;
  base.color = _color;
  ParseRichText(_text, base, _runs);
  _layouter.Layout(_runs, *font, sprites, Settings(), _layout);
  ++_layoutCount;
  return _layout;
}

void RichTextLabel::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  Layout();
}

}  // namespace Engine
