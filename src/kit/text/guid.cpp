/*
 * Converts 128-bit ids to and from text, makes random ones and hashes them. Text and random words
 * both map to bytes most significant part first, so bytes[0] holds the first two digits printed.
 */
#include "kit/text/guid.h"

#include <random>

namespace Tellwick::Kit::Core {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Guid::IsEmpty() const {
  for (std::uint8_t b : bytes)
    if (b != 0) return false;
  return true;
}

std::string Guid::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give digit groups of 8-4-4-4-12, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return text;
}

bool Guid::TryParse(std::string_view text, Guid& out) {
  // Braces go before the length is tested, so a braced dashed form of 38 characters counts as 36.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  const bool dashed = text.size() == 36;
  if (!dashed && text.size() != 32) return false;
  Guid parsed;
  std::size_t digit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
      if (text[i] != '-') return false;
      continue;
    }
    const int value = HexValue(text[i]);
    if (value < 0) return false;
    // An even digit fills the high half of its byte, an odd one the low half: "4f" gives 0x40,
    // then 0x4f. Dashes do not advance digit.
    parsed.bytes[digit / 2] =
        static_cast<std::uint8_t>(parsed.bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
    ++digit;
  }
  // Assigned only once the whole text has parsed, which leaves out untouched on failure.
  out = parsed;
  return true;
}

Guid Guid::NewGuid() {
  // One device per call: it holds an open entropy source, and GUIDs are made rarely.
  std::random_device device;
  Guid guid;
  for (std::size_t i = 0; i < guid.bytes.size(); i += 4) {
    const std::uint32_t word = device();
    for (std::size_t k = 0; k < 4; ++k) guid.bytes[i + k] = static_cast<std::uint8_t>(word >> (24 - 8 * k));
  }
  // The mask keeps the random low four bits: 0xab becomes 0x4b.
  guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0f) | 0x40);  // version 4
  guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return guid;
}

std::size_t GuidHash::operator()(const Guid& guid) const {
  // FNV-1a over the bytes: stable across platforms and runs.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t b : guid.bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace Tellwick::Kit::Core
