#pragma once
// Where a capsule character's last move touched something.

#include <cstdint>

namespace Engine {

enum class CollisionFlags : std::uint8_t {
  None = 0,
  Sides = 1,  // between the centres of the two hemispheres
  Above = 2,  // on the upper hemisphere
  Below = 4,  // on the lower hemisphere
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace Engine
