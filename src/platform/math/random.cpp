#include "platform/math/random.h"

#include <cmath>

#include "platform/math/scalar_math.h"

namespace Engine {
namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64 spreads a small seed over the whole state, so nearby seeds give unrelated streams.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

Random& Random::Global() {
  static Random global;
  return global;
}

void Random::InitState(std::int32_t seed) {
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  _state.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

void Random::SetState(const State& state) {
  if (state.s[0] == 0 && state.s[1] == 0 && state.s[2] == 0 && state.s[3] == 0) {
    InitState(0);
    return;
  }
  _state = state;
}

std::uint32_t Random::NextUInt() {
  auto& s = _state.s;
  const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: unbiased, and usually a single draw.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out; the division is exact at the ends.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float lo = Math::Min(min, max);
  const float hi = Math::Max(min, max);
  const float t = Value();
  // Weighted sum rather than lo + (hi - lo) t: exact at both ends and no overflow of hi - lo.
  return Math::Clamp(lo * (1.0f - t) + hi * t, lo, hi);
}

Vector2 Random::InsideUnitCircle() {
  // Rejection keeps the result to exactly rounded arithmetic; sin and cos differ between libraries.
  for (;;) {
    const Vector2 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    const Vector3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    const Vector3 p = InsideUnitSphere();
    const float sqrLength = p.SqrMagnitude();
    // Points near the centre would amplify rounding in their direction.
    if (sqrLength > 1e-4f) return p / std::sqrt(sqrLength);
  }
}

Quaternion Random::RotationUniform() {
  // A uniform direction in 4D is a uniform rotation.
  for (;;) {
    const Quaternion q{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f,
                       Value() * 2.0f - 1.0f};
    const float sqrLength = Quaternion::Dot(q, q);
    if (sqrLength > 1e-4f && sqrLength <= 1.0f) {
      const float length = std::sqrt(sqrLength);
      return {q.x / length, q.y / length, q.z / length, q.w / length};
    }
  }
}

}  // namespace Engine
