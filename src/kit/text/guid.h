#pragma once
// 128-bit identity of authored assets. Its bytes are kept in text order, so comparing them orders
// GUIDs as their text does.
//
// New GUIDs come from a stream of their own, apart from the game's random stream, so creating them
// never shifts the game's random sequence. The stream starts from a fixed seed: a run that creates
// GUIDs in the same order gets the same ones. Authoring tools, where GUIDs must differ between runs,
// call SeedGeneratorFromEntropy first.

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

  // A random (version 4) GUID from the GUID stream.
  static Guid NewGuid();
  // Restarts the GUID stream: the same seed gives the same GUIDs.
  static void SeedGenerator(std::int32_t seed);
  // Restarts the GUID stream from the system's entropy source.
  static void SeedGeneratorFromEntropy();

  friend bool operator==(const Guid&, const Guid&) = default;
  friend std::strong_ordering operator<=>(const Guid&, const Guid&) = default;
};

struct GuidHash {
  std::size_t operator()(const Guid& guid) const;
};

}  // namespace Tellwick::Kit::Core
