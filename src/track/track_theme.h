#pragma once
// Section themes and section kinds, both bit flags, and how a theme reads in the log.

#include <cstdint>
#include <string>

#include "platform/core/fields.h"

namespace Mossbank::Galeway {

enum class TrackTheme : std::int32_t {
  None = 0,
  GrassLand = 1,
  Desert = 2,
  Beach = 4,
  MountainsWinter = 8,
  MountainPass = 16,
};

enum class ThemeOrder : std::int32_t {
  Empty = 1,
  Jump = 2,
  Collect = 4,
  Evade = 8,
};

enum class TrackSectionSetupType : std::int32_t {
  Jump = 0,
  Evade = 1,
  Collect = 2,
};

constexpr TrackTheme operator|(TrackTheme a, TrackTheme b) {
  return static_cast<TrackTheme>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr TrackTheme operator&(TrackTheme a, TrackTheme b) {
  return static_cast<TrackTheme>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr TrackTheme operator~(TrackTheme a) {
  return static_cast<TrackTheme>(~static_cast<std::int32_t>(a));
}

// Names of the set bits joined by ", " ("GrassLand, Desert"); "None" for 0; the number when a set
// bit has no name.
std::string ToString(TrackTheme theme);
std::string ToString(ThemeOrder order);

}  // namespace Mossbank::Galeway

ENGINE_FLAGS(Mossbank::Galeway::TrackTheme, {"None", 0}, {"GrassLand", 1}, {"Desert", 2}, {"Beach", 4},
             {"MountainsWinter", 8}, {"MountainPass", 16})
ENGINE_FLAGS(Mossbank::Galeway::ThemeOrder, {"Empty", 1}, {"Jump", 2}, {"Collect", 4}, {"Evade", 8})
ENGINE_ENUM(Mossbank::Galeway::TrackSectionSetupType, {"Jump", 0}, {"Evade", 1}, {"Collect", 2})
