#pragma once
// 128-bit identity of authored assets. Its bytes are kept in text order, so comparing them orders
// GUIDs as their text does.
//
// New GUIDs come from the operating system's entropy, never from the game's seeded random stream:
// they differ between runs and processes, and making them leaves the game's sequence as it was.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tellwick::Kit::Core {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // All zero: no identity yet.
  bool IsEmpty() const;
  // Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
  std::string ToString() const;
  // That form or 32 bare hex digits, either optionally in braces, any case. False (out unchanged)
  // for anything else.
  static bool TryParse(std::string_view text, Guid& out);

  // A random (version 4) GUID from the system's entropy.
  static Guid NewGuid();

  friend bool operator==(const Guid&, const Guid&) = default;
  friend std::strong_ordering operator<=>(const Guid&, const Guid&) = default;
};

struct GuidHash {
  std::size_t operator()(const Guid& guid) const;
};

}  // namespace Tellwick::Kit::Core
