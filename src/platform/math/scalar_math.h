#pragma once
// Scalar helpers with game-engine semantics: clamped lerps, angle wrapping in degrees, smoothing.

#include <cmath>
#include <limits>

namespace Engine::Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DegToRad = PI / 180.0f;
inline constexpr float RadToDeg = 180.0f / PI;
// The smallest positive (denormal) float, as game engines define it; not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }

inline constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// t is clamped to 0..1.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Moves current towards target by at most maxDelta, never past it. A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// True when a and b differ by less than a millionth of the larger magnitude (or 8 Epsilon).
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Wraps t into 0..length (length > 0).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t back and forth between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Shortest signed difference from current to target, in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Lerp of angles in degrees along the shorter way round; t is clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// MoveTowards for angles in degrees, along the shorter way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Hermite ease between from and to; t is clamped.
inline constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Critically damped spring towards target reaching it in about smoothTime seconds. currentVelocity
// is the caller's state between calls. A deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

// Frame-rate independent blend factor for exponential smoothing: 1 - e^(-sharpness * deltaTime).
inline float ExpSmoothingFactor(float sharpness, float deltaTime) {
  return 1.0f - std::exp(-sharpness * deltaTime);
}

namespace Detail {
// Out-of-range values saturate and NaN gives the lowest int, as the x86 conversion does, instead of
// undefined behaviour.
inline int ToIntSaturated(float f) {
  if (!(f >= -2147483648.0f)) return std::numeric_limits<int>::min();
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(f);
}
}  // namespace Detail

// Rounds half to even, as game engines do (2.5 -> 2, 3.5 -> 4).
inline float Round(float f) { return std::nearbyint(f); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
inline int RoundToInt(float f) { return Detail::ToIntSaturated(std::nearbyint(f)); }
inline int FloorToInt(float f) { return Detail::ToIntSaturated(std::floor(f)); }
inline int CeilToInt(float f) { return Detail::ToIntSaturated(std::ceil(f)); }

}  // namespace Engine::Math
