/*
 * Keeps a text layout cached and turns it into mesh quads. Setters only mark the label dirty;
 * Layout does the work when next asked, by parsing the markup into runs, scaling them to screen
 * pixels and passing them to the layouter. Sizes, BuildMesh and OnAfterFrame all go through
 * Layout, so whichever comes first pays for the update.
 */
#include "platform/text/rich_text_label.h"

#include "platform/assets/asset_store.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/math/rect.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

// Covers what can change without a setter of this class being called, such as the transform's
// scale or the font inside an asset.
bool RichTextLabel::Inputs::operator==(const Inputs& other) const {
  return font == other.font && sprites == other.sprites && color.r == other.color.r &&
         color.g == other.color.g && color.b == other.color.b && color.a == other.color.a &&
         pixelSize.x == other.pixelSize.x && pixelSize.y == other.pixelSize.y &&
         pixelFontSize == other.pixelFontSize;
}

void RichTextLabel::Changed() {
  _dirty = true;
  MarkGeometryDirty();
}

void RichTextLabel::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text);
  Changed();
}

void RichTextLabel::SetFontSize(float size) {
  if (size == _fontSize) return;
  _fontSize = size;
  Changed();
}

void RichTextLabel::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  if (horizontal == _horizontal && vertical == _vertical) return;
  _horizontal = horizontal;
  _vertical = vertical;
  Changed();
}

void RichTextLabel::SetWrap(bool wrap) {
  if (wrap == _wrap) return;
  _wrap = wrap;
  Changed();
}

void RichTextLabel::SetOverflow(TextOverflow overflow) {
  if (overflow == _overflow) return;
  _overflow = overflow;
  Changed();
}

void RichTextLabel::SetLineSpacing(float spacing) {
  if (spacing == _lineSpacing) return;
  _lineSpacing = spacing;
  Changed();
}

// Has no equality check, so setting the same asset again still forces a new layout.
void RichTextLabel::SetFont(FontAsset* font) {
  _font = font;
  Changed();
}

void RichTextLabel::SetSpriteAtlas(SpriteAtlas* atlas) {
  _spriteAtlas = atlas;
  Changed();
}

// An assigned asset is used even if its font is null; the default is loaded only when none is
// assigned.
Font* RichTextLabel::UsedFont() const {
  if (FontAsset* font = _font.Get()) return font->GetFont();
  if (!_defaultFont && !_reportedNoFont) {
    _defaultFont = AssetStore::Current().Load<FontAsset>(FontAsset::kDefaultAddress);
    if (!_defaultFont) {
      // Also stops further load attempts, which would otherwise be repeated on every call.
      _reportedNoFont = true;
      Log::Error(this,
                 "Label '{0}' has no font and the default font '{1}' could not be loaded; it shows nothing.",
                 GetSceneObject() ? GetSceneObject()->GetName() : GetName(), FontAsset::kDefaultAddress);
    }
  }
  FontAsset* fallback = _defaultFont.Get();
  return fallback ? fallback->GetFont() : nullptr;
}

const TextLayout& RichTextLabel::Layout() const {
  const RectTransform* rect = GetRectTransform();
  const Vector2 scale = rect->WorldScale();
  const Rect local = rect->LocalRect();
  Inputs inputs;
  inputs.font = UsedFont();
  inputs.sprites = _spriteAtlas.Get();
  inputs.color = GetColor();
  // At a world scale of 2, a 100 x 50 rectangle is laid out as 200 x 100 pixels, and a font size
  // of 24 as 48.
  inputs.pixelSize = Vector2(local.width * scale.x, local.height * scale.y);
  inputs.pixelFontSize = _fontSize * scale.y;
  if (!_dirty && inputs == _laidOutFrom) return _layout;
  _dirty = false;
  _laidOutFrom = inputs;
  // The null font is already stored in _laidOutFrom, so a font that appears later compares as
  // different and starts a real layout.
  if (!inputs.font) {
    _layout.quads.clear();
    _layout.lines.clear();
    return _layout;
  }
  TextStyle base;
  // Left in canvas units because the loop below scales every run once; pixelFontSize here would be
  // scaled twice.
  base.size = _fontSize;
  base.color = inputs.color;
  _parser.Parse(_text, base, _runs);
  // Tag sizes are canvas units like the label's own.
  for (TextRun& run : _runs) run.style.size *= scale.y;
  TextLayoutSettings settings;
  settings.width = inputs.pixelSize.x;
  settings.height = inputs.pixelSize.y;
  settings.horizontal = _horizontal;
  settings.vertical = _vertical;
  settings.wrap = _wrap;
  settings.overflow = _overflow;
  settings.lineSpacing = _lineSpacing;
  // Inputs holds the font as const, but shaping and rasterizing change its counters, cache and
  // atlas.
  _layouter.Layout(_runs, *const_cast<Font*>(inputs.font), inputs.sprites, settings, _layout);
  ++_layoutCount;
  return _layout;
}

// Divides the pixel extent by the scale: 300 pixels at scale 2 are 150 canvas units. A scale of
// zero or less leaves the sizes at their defaults and avoids the division.
LayoutSizes RichTextLabel::Sizes() const {
  const TextLayout& layout = Layout();
  const Vector2 scale = GetRectTransform()->WorldScale();
  LayoutSizes sizes;
  if (scale.x > 0.0f && scale.y > 0.0f)
    sizes.preferred = Vector2(layout.contentWidth / scale.x, layout.contentHeight / scale.y);
  return sizes;
}

// Quads run down from the top-left corner while world y runs up, so y is subtracted from the top
// edge. With the top at 500, a quad from 10 to 30 covers 470 to 490, and its lower edge takes v1.
void RichTextLabel::BuildMesh(UiMesh& mesh) const {
  const TextLayout& layout = Layout();
  const Rect world = GetRectTransform()->WorldRect();
  const float left = world.XMin();
  const float top = world.YMax();
  for (const TextQuad& quad : layout.quads)
    mesh.AddRect({left + quad.x0, top - quad.y1}, {left + quad.x1, top - quad.y0}, {quad.u0, quad.v1},
                 {quad.u1, quad.v0}, quad.color);
}

void RichTextLabel::OnAfterFrame() {
  Graphic::OnAfterFrame();
  Layout();
}

}  // namespace Engine
