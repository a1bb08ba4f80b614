#pragma once
// The hash states keep of their key text: 32-bit FNV-1a, the same on every platform and run.

#include <cstdint>
#include <string_view>

namespace Tellwick::Kit::Core {

constexpr std::int32_t StateKeyHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

}  // namespace Tellwick::Kit::Core
