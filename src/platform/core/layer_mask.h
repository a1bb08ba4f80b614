#pragma once
// A set of the 32 object layers, as authored in scene files.

#include <cstdint>

namespace Engine {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Engine
