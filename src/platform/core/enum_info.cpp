/*
 * Converts enumeration values to text and back using the member table of an EnumInfo. Parsing
 * accepts a whole number or member names, and flag sets may join several names. Writing prefers
 * one exact name, then a flag list, then the plain number, which parsing accepts again.
 */
#include <charconv>

#include "platform/core/fields.h"

namespace Engine {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

const char* EnumInfo::NameOf(std::int64_t value) const {
  for (const auto& [name, member] : members)
    if (member == value) return name.c_str();
  return nullptr;
}

bool EnumInfo::TryParse(std::string_view text, std::int64_t& value) const {
  // The output is written only on success, so a failed parse leaves the caller's value as it was.
  text = Trim(text);
  std::int64_t number = 0;
  auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
  if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size()) {
    value = number;
    return true;
  }
  std::int64_t result = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(isFlags ? ",|" : "", start);
    if (end == std::string_view::npos) end = text.size();
    auto piece = Trim(text.substr(start, end - start));
    bool found = false;
    for (const auto& [name, member] : members) {
      if (name == piece) {
        result |= member;
        found = true;
        break;
      }
    }
    // One unknown piece rejects the whole text; a trailing separator also leaves an empty piece to
    // match.
    if (!found) return false;
    if (!isFlags) break;
    start = end + 1;
  }
  value = result;
  return true;
}

std::string EnumInfo::ToText(std::int64_t value) const {
  if (const char* exact = NameOf(value)) return exact;
  if (!isFlags) return std::to_string(value);
  std::string text;
  std::int64_t covered = 0;
  for (const auto& [name, member] : members) {
    if (member != 0 && (value & member) == member) {
      if (!text.empty()) text += ", ";
      text += name;
      covered |= member;
    }
  }
  // Bits no member covers would be lost as names: with only A = 1, value 9 covers 1 and is written
  // "9".
  return covered == value ? text : std::to_string(value);
}

}  // namespace Engine
