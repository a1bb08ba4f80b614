/*
 * Turns a sprite, a draw type and fill settings into quads. BuildMesh() first narrows the
 * rectangle with DrawnRect(), then hands it to the builder for the type; the builders work in the
 * rectangle's own units and convert to screen positions as they add to the mesh. Setters that
 * change the drawing mark the geometry dirty, so the next Mesh() call rebuilds it. Sprite data can
 * come from a process-wide resolver, which SetSprite() uses by name and QuadTexture() falls back
 * on for a missing texture.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/scalar_math.h"
#include "platform/ui/rect_transform.h"

namespace Engine {
namespace {

Image::SpriteResolver g_resolver = nullptr;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kAngleEpsilon = 1e-3f;

// Where a ray from centre at this angle (degrees) leaves the rectangle.
Vector2 BoundaryPoint(Rect rect, Vector2 centre, float degrees) {
  const float dx = std::cos(degrees * kDegToRad);
  const float dy = std::sin(degrees * kDegToRad);
  constexpr float kEps = 1e-6f;
  constexpr float kFar = 3.4e38f;
  // Distance along the ray to the vertical side it heads for; ty is the same for the horizontal
  // sides. A ray almost parallel to a pair of sides gets a huge distance, so the other pair
  // decides and nothing is divided by nearly zero.
  const float tx = dx > kEps    ? (rect.XMax() - centre.x) / dx
                   : dx < -kEps ? (rect.XMin() - centre.x) / dx
                                : kFar;
  const float ty = dy > kEps    ? (rect.YMax() - centre.y) / dy
                   : dy < -kEps ? (rect.YMin() - centre.y) / dy
                                : kFar;
  // The nearer side is where the ray leaves. From (50, 50) in a 100 by 100 rectangle at 0 degrees,
  // tx is 50 and ty is kFar, giving (100, 50). The clamps below absorb rounding, so the point
  // stays on the rectangle.
  const float t = std::max(0.0f, std::min(tx, ty));
  return {std::clamp(centre.x + dx * t, rect.XMin(), rect.XMax()),
          std::clamp(centre.y + dy * t, rect.YMin(), rect.YMax())};
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 in the next line.
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

void Image::SetSpriteResolver(SpriteResolver resolver) { g_resolver = resolver; }

void Image::OnCreate() {
  Graphic::OnCreate();
  // A sprite authored by name without a size is looked up now; if that fails, it stays as
  // authored.
  if (!_sprite.IsSet() && !_sprite.name.empty()) SetSprite(_sprite.atlas, _sprite.name);
}

void Image::SetSprite(const ImageSprite& sprite) {
  _sprite = sprite;
  // The cached lookup belongs to the previous sprite, so it is dropped and the new one may be
  // sought again.
  _foundTexture = nullptr;
  _textureSought = false;
  MarkGeometryDirty();
}

bool Image::SetSprite(std::string_view atlas, std::string_view name) {
  ImageSprite found;
  found.atlas = atlas;
  found.name = name;
  // The resolver writes into a local copy, so a failed lookup leaves the current sprite untouched.
  if (g_resolver == nullptr || !g_resolver(atlas, name, found)) return false;
  SetSprite(found);
  return true;
}

UiTexture Image::QuadTexture(std::size_t) const {
  if (_sprite.texture != nullptr) return {_sprite.texture, 0};
  // Without a resolver the flag stays clear, so a later draw can still do the lookup once one is
  // installed.
  if (!_textureSought && !_sprite.name.empty() && g_resolver != nullptr) {
    // Once: an atlas that is not there stays missing, and the lookup is not free.
    _textureSought = true;
    ImageSprite found;
    if (g_resolver(_sprite.atlas, _sprite.name, found)) _foundTexture = found.texture;
  }
  return {_foundTexture, 0};
}

void Image::SetType(ImageType type) {
  _type = type;
  MarkGeometryDirty();
}

void Image::SetFillMethod(FillMethod method) {
  _fillMethod = method;
  MarkGeometryDirty();
}

void Image::SetFillOrigin(std::int32_t origin) {
  _fillOrigin = origin;
  MarkGeometryDirty();
}

void Image::SetFillAmount(float amount) {
  const float clamped = Math::Clamp01(amount);
  // Compared after clamping, so asking for 1.5 on a full image rebuilds nothing.
  if (clamped == _fillAmount) return;
  _fillAmount = clamped;
  MarkGeometryDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  _fillClockwise = clockwise;
  MarkGeometryDirty();
}

void Image::SetFillCenter(bool fill) {
  _fillCenter = fill;
  MarkGeometryDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  _preserveAspect = preserve;
  MarkGeometryDirty();
}

LayoutSizes Image::Sizes() const {
  LayoutSizes sizes;
  if (!_sprite.IsSet()) return sizes;
  sizes.preferred = _sprite.size;
  if (_type == ImageType::Sliced)
    sizes.min = {_sprite.border.x + _sprite.border.z, _sprite.border.y + _sprite.border.w};
  return sizes;
}

Rect Image::DrawnRect() const {
  const RectTransform* rectTransform = GetRectTransform();
  Rect rect = rectTransform->LocalRect();
  // Past this check both sizes are positive, so the aspect divisions below are valid.
  if (!_preserveAspect || !_sprite.IsSet() || _type == ImageType::Sliced || rect.width <= 0.0f ||
      rect.height <= 0.0f)
    return rect;
  const float aspect = _sprite.size.x / _sprite.size.y;
  const Vector2 pivot = rectTransform->Pivot();
  // A square sprite in a 200 by 100 rectangle takes this branch: the width becomes 100, and a
  // pivot of 0.5 moves x by 50 to centre it.
  if (rect.width / rect.height > aspect) {
    const float width = rect.height * aspect;
    rect.x += (rect.width - width) * pivot.x;
    rect.width = width;
  } else {
    const float height = rect.width / aspect;
    rect.y += (rect.height - height) * pivot.y;
    rect.height = height;
  }
  return rect;
}

Vector2 Image::UvAt(Rect drawn, Vector2 local) const {
  const Vector4& uv = _sprite.uv;
  // An empty rectangle maps to the first UV edge instead of dividing by zero.
  const float fx = drawn.width != 0.0f ? (local.x - drawn.x) / drawn.width : 0.0f;
  const float fy = drawn.height != 0.0f ? (local.y - drawn.y) / drawn.height : 0.0f;
  return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

void Image::AddLocalRect(UiMesh& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) const {
  const RectTransform* rect = GetRectTransform();
  mesh.AddRect(rect->LocalToScreen(min), rect->LocalToScreen(max), uvMin, uvMax, GetColor());
}

void Image::BuildMesh(UiMesh& mesh) const {
  const Rect drawn = DrawnRect();
  switch (_type) {
    case ImageType::Simple:
      BuildSimple(mesh, drawn);
      break;
    case ImageType::Sliced:
      BuildSliced(mesh, drawn);
      break;
    case ImageType::Filled:
      // An empty fill adds no quads at all, rather than ones without area.
      if (_fillAmount <= 0.0f) break;
      if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical)
        BuildLinearFill(mesh, drawn);
      else
        BuildRadialFill(mesh, drawn);
      break;
  }
}

void Image::BuildSimple(UiMesh& mesh, Rect drawn) const {
  const Vector4& uv = _sprite.uv;
  AddLocalRect(mesh, drawn.Min(), drawn.Max(), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::BuildSliced(UiMesh& mesh, Rect drawn) const {
  // Without a size there are no UVs per pixel to compute, so the plain rectangle is drawn.
  if (!_sprite.IsSet()) {
    BuildSimple(mesh, drawn);
    return;
  }
  const Vector4& b = _sprite.border;
  const Vector4& uv = _sprite.uv;
  // Borders that do not fit shrink in proportion, so the corners meet instead of overlapping.
  const float sx = b.x + b.z > drawn.width ? drawn.width / (b.x + b.z) : 1.0f;
  // Borders of 30 and 30 in a height of 40 scale by 40 / 60, so each becomes 20 and the middle row
  // vanishes.
  const float sy = b.y + b.w > drawn.height ? drawn.height / (b.y + b.w) : 1.0f;
  const std::array<float, 4> xs{drawn.XMin(), drawn.XMin() + b.x * sx, drawn.XMax() - b.z * sx, drawn.XMax()};
  const std::array<float, 4> ys{drawn.YMin(), drawn.YMin() + b.y * sy, drawn.YMax() - b.w * sy, drawn.YMax()};
  // UV per sprite pixel. The cuts below use the unscaled borders, so a shrunken border shows its
  // whole part of the sprite squeezed, not cropped.
  const float du = (uv.z - uv.x) / _sprite.size.x;
  const float dv = (uv.w - uv.y) / _sprite.size.y;
  const std::array<float, 4> us{uv.x, uv.x + b.x * du, uv.z - b.z * du, uv.z};
  const std::array<float, 4> vs{uv.y, uv.y + b.y * dv, uv.w - b.w * dv, uv.w};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !_fillCenter) continue;
      // Skips parts without area, as left by zero borders or by borders that fill the rectangle.
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      AddLocalRect(mesh, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                   {us[col + 1], vs[row + 1]});
    }
  }
}

void Image::BuildLinearFill(UiMesh& mesh, Rect drawn) const {
  Vector2 min = drawn.Min();
  Vector2 max = drawn.Max();
  if (_fillMethod == FillMethod::Horizontal) {
    const float width = drawn.width * _fillAmount;
    if (_fillOrigin == 1)
      min.x = max.x - width;
    else
      max.x = min.x + width;
  } else {
    const float height = drawn.height * _fillAmount;
    if (_fillOrigin == 1)
      min.y = max.y - height;
    else
      max.y = min.y + height;
  }
  // UVs follow the cut, so the sprite is revealed and not squashed: filling 0.25 of a width of 200
  // from the right draws the last 50 units with the last quarter of the UV range.
  AddLocalRect(mesh, min, max, UvAt(drawn, min), UvAt(drawn, max));
}

void Image::BuildRadialFill(UiMesh& mesh, Rect drawn) const {
  // Wraps any origin, negative ones included, into 0..3 so it can index the arrays below; -1
  // becomes 3.
  const int origin = ((_fillOrigin % 4) + 4) % 4;
  const Vector2 min = drawn.Min();
  const Vector2 max = drawn.Max();
  const Vector2 mid = drawn.Center();
  Vector2 centre;
  float clockwiseStart = 0.0f;  // degrees, counter-clockwise from +x
  float sweep = 0.0f;
  if (_fillMethod == FillMethod::Radial90) {
    // Clockwise from the bottom-left, matching the start angle, which drops by 90 per step: origin
    // 0 sweeps from 90 (up) to 0 (right), origin 1 from 0 to -90 (down).
    const std::array<Vector2, 4> corners{min, Vector2{min.x, max.y}, max, Vector2{max.x, min.y}};
    centre = corners[origin];
    clockwiseStart = 90.0f - 90.0f * origin;
    sweep = 90.0f;
  } else {
    const std::array<Vector2, 4> edges{Vector2{mid.x, min.y}, Vector2{min.x, mid.y}, Vector2{mid.x, max.y},
                                       Vector2{max.x, mid.y}};
    if (_fillMethod == FillMethod::Radial180) {
      centre = edges[origin];
      clockwiseStart = 180.0f - 90.0f * origin;
      sweep = 180.0f;
    } else {
      centre = mid;
      // The first ray points at the origin's edge: -90 is straight down for origin 0.
      clockwiseStart = -90.0f - 90.0f * origin;
      sweep = 360.0f;
    }
  }
  // Counter-clockwise fills start from the other end of the clockwise sweep.
  const float direction = _fillClockwise ? -1.0f : 1.0f;
  // For the bottom-left quarter, a clockwise fill runs from 90 down to 0 and a counter-clockwise
  // one from 0 up to 90.
  const float start = _fillClockwise ? clockwiseStart : clockwiseStart - sweep;
  const float filled = sweep * _fillAmount;

  // The wedge's outline: where it leaves the rectangle at both ends and the corners in between.
  std::array<Vector2, 6> outline;
  // Degrees swept from the start to each outline point, kept ascending. Six entries hold the two
  // ends and up to four corners.
  std::array<float, 6> progress{};
  int count = 0;
  outline[count] = BoundaryPoint(drawn, centre, start);
  progress[count++] = 0.0f;
  for (Vector2 corner : {min, Vector2{min.x, max.y}, max, Vector2{max.x, min.y}}) {
    const Vector2 d = corner - centre;
    // In a Radial90 fill one corner is the centre itself and has no direction.
    if (d.SqrMagnitude() < 1e-12f) continue;
    const float angle = std::atan2(d.y, d.x) / kDegToRad;
    // A full circle filled clockwise from the bottom of a square starts at -90; its bottom-left
    // corner lies at -135, so p is 45, and the top-left at 135 wraps from -225 to 135.
    const float p = Wrap360((angle - start) * direction);
    // Drops corners outside the filled part and those that coincide with an end point, which is
    // added separately.
    if (p <= kAngleEpsilon || p >= filled - kAngleEpsilon) continue;
    int at = count++;
    // Insertion sort by progress; stopping at 1 keeps the start point first.
    for (; at > 1 && progress[at - 1] > p; --at) {
      outline[at] = outline[at - 1];
      progress[at] = progress[at - 1];
    }
    outline[at] = corner;
    progress[at] = p;
  }
  outline[count++] = BoundaryPoint(drawn, centre, start + direction * filled);

  const RectTransform* rect = GetRectTransform();
  const Color color = GetColor();
  const UiVertex c{rect->LocalToScreen(centre), UvAt(drawn, centre), color};
  for (int i = 0; i + 1 < count; ++i) {
    const UiVertex a{rect->LocalToScreen(outline[i]), UvAt(drawn, outline[i]), color};
    const UiVertex b{rect->LocalToScreen(outline[i + 1]), UvAt(drawn, outline[i + 1]), color};
    // Each pair of neighbouring outline points forms a triangle with the centre. The mesh is given
    // quads, so the last vertex is repeated and the second half has no area.
    mesh.AddQuad(c, a, b, b);
  }
}

}  // namespace Engine
