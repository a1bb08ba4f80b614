/*
 * Defines a colour value type with named constants, channel-wise arithmetic and interpolation. The
 * operators treat alpha like the other channels and do not clamp, so results can leave 0..1. Lerp
 * limits its factor and then hands over to LerpUnclamped, while approximate equality goes through
 * ToVector4.
 */
#pragma once
// Linear RGBA colour of four floats, nominally 0..1.

#include "platform/math/scalar_math.h"
#include "platform/math/vector4.h"

namespace Engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default-constructed colour is fully transparent, equal to Clear, whereas the constructor
  // from three channels makes an opaque one.
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit, so that a Vector4 does not turn into a colour unnoticed.
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // Only declared here, because Color is still incomplete inside its own definition; the values
  // follow the struct.
  static const Color Red;
  static const Color Green;
  static const Color Blue;
  static const Color White;
  static const Color Black;
  static const Color Yellow;  // (1, 0.92156863, 0.015686275)
  static const Color Cyan;
  static const Color Magenta;
  static const Color Gray;  // (0.5, 0.5, 0.5)
  static const Color Grey;
  static const Color Clear;  // (0, 0, 0, 0)

  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  // Same colour with another alpha.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Rec. 601 luma of r, g, b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out: (0.2, 0.7, 0.4, 1) gives 0.7.
  constexpr float MaxColorComponent() const { return Math::Max(Math::Max(r, g), b); }

  // Each channel, alpha included; t is clamped to 0..1.
  static constexpr Color Lerp(Color x, Color y, float t);
  static constexpr Color LerpUnclamped(Color x, Color y, float t);

  // Bit-for-bit equality; operator== is the approximate one.
  static constexpr bool ExactlyEquals(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

// Being inline, these definitions may appear in each source file that includes the header without
// clashing at link time.
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

// Alpha is summed too: Red + Green is (1, 1, 0, 2).
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel-wise product (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scaling also fades alpha: White * 0.5 has alpha 0.5. Use WithAlpha afterwards to keep the old
// one.
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
// There is no check for s = 0, which gives infinities or NaN under the usual floating-point rules.
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Approximate, as for Vector4.
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }

// A t outside 0..1 extrapolates: from Black to White, t = 1.5 gives 1.5 in r, g and b, while alpha
// stays 1.
constexpr Color Color::LerpUnclamped(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
constexpr Color Color::Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Math::Clamp01(t)); }

}  // namespace Engine
