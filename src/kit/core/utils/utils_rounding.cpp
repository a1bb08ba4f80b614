#include <cmath>
#include <limits>

#include "kit/core/utils/utils.h"
#include "platform/math/scalar_math.h"

namespace Tellwick::Kit::Core {

namespace {

// 10^count in single precision, the scale every decimal rounding uses. Computed in double and rounded
// once, so every count gives the nearest float whatever the platform's powf does.
float Scale(int count) { return static_cast<float>(std::pow(10.0, count)); }

// Saturating, as the x86 conversion does for out-of-range values (NaN gives the lowest int).
int ToInt(double value) {
  if (!(value >= -2147483648.0)) return std::numeric_limits<int>::min();
  if (value >= 2147483648.0) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

float Utils::Round(float value, int count) {
  if (count <= 0) return Engine::Math::Round(value);
  const float s = Scale(count);
  return Engine::Math::Round(value * s) / s;
}

int Utils::RoundToInt(float value, int count) {
  if (count <= 0) return ToInt(std::nearbyint(static_cast<double>(value)));
  return ToInt(std::nearbyint(static_cast<double>(Round(value, count))));
}

int Utils::FloorToInt(float value, int count) {
  if (count <= 0) return Engine::Math::FloorToInt(value);
  return Engine::Math::FloorToInt(Round(value, count));
}

float Utils::Floor(float value, int count) {
  if (count <= 0) return Engine::Math::Floor(value);
  const float s = Scale(count);
  return Engine::Math::Floor(value * s) / s;
}

float Utils::Ceil(float value, int count) {
  if (count <= 0) return Engine::Math::Ceil(value);
  const float s = Scale(count);
  return Engine::Math::Ceil(value * s) / s;
}

int Utils::CeilToInt(float value, int count) {
  if (count <= 0) return Engine::Math::CeilToInt(value);
  return Engine::Math::CeilToInt(Ceil(value, count));
}

double Utils::Round(double value, int) { return Engine::Math::Round(static_cast<float>(value)); }
double Utils::Floor(double value, int) { return Engine::Math::Floor(static_cast<float>(value)); }
double Utils::Ceil(double value, int) { return Engine::Math::Ceil(static_cast<float>(value)); }

}  // namespace Tellwick::Kit::Core
