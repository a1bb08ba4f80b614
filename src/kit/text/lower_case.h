#pragma once
// Unicode lower case for UTF-8 text, by the simple (one code point for one) mappings: "Ölberg"
// becomes "ölberg", "ẞ" becomes "ß". Bytes that are not valid UTF-8 pass through unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace Tellwick::Kit::Core {

std::uint32_t ToLowerCodePoint(std::uint32_t codePoint);
std::string ToLowerUtf8(std::string_view text);

}  // namespace Tellwick::Kit::Core
