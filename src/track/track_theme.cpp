/*
 * Turns both flag enums into text through one shared helper, which takes the bit names from a
 * table and the wording for zero from its caller.
 */
#include "track/track_theme.h"

#include <span>
#include <utility>

namespace Mossbank::Galeway {
namespace {

std::string FlagText(std::int64_t value, std::span<const std::pair<const char*, std::int64_t>> names,
                     const char* zeroName) {
  // A theme of zero reads "None"; a ThemeOrder of zero has no name and reads "0".
  if (value == 0) return zeroName ? zeroName : "0";
  std::int64_t named = 0;
  for (const auto& [name, bit] : names) named |= bit;
  // One unnamed bit turns the whole value into its number: 33 gives "33", while 3 gives
  // "GrassLand, Desert".
  if ((value & ~named) != 0) return std::to_string(value);
  std::string text;
  for (const auto& [name, bit] : names) {
    if ((value & bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

constexpr std::pair<const char*, std::int64_t> kThemeNames[] = {
    {"GrassLand", 1}, {"Desert", 2}, {"Beach", 4}, {"MountainsWinter", 8}, {"MountainPass", 16}};
constexpr std::pair<const char*, std::int64_t> kOrderNames[] = {
    {"Empty", 1}, {"Jump", 2}, {"Collect", 4}, {"Evade", 8}};

}  // namespace

std::string ToString(TrackTheme theme) {
  return FlagText(static_cast<std::int64_t>(theme), kThemeNames, "None");
}

std::string ToString(ThemeOrder order) {
  return FlagText(static_cast<std::int64_t>(order), kOrderNames, nullptr);
}

}  // namespace Mossbank::Galeway
