/*
 * Lowers UTF-8 text one code point at a time: Decode reads a code point, ToLowerCodePoint looks it
 * up in a table of runs, and Encode writes the result back. A byte Decode rejects is copied as it
 * is, so damaged text still has its valid parts lowered.
 */
#include "kit/text/lower_case.h"

#include <algorithm>
#include <iterator>

#include "kit/text/lower_case_table.h"

namespace Tellwick::Kit::Core {

namespace {

// The code point starting at text[at] and its length in bytes; length 0 for a byte that does not
// begin a valid, shortest-form sequence.
struct Decoded {
  std::uint32_t codePoint = 0;
  std::size_t length = 0;
};

Decoded Decode(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  std::uint32_t codePoint;
  std::uint32_t smallest;
  if ((lead & 0xe0) == 0xc0) {
    length = 2, codePoint = lead & 0x1fu, smallest = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, codePoint = lead & 0x0fu, smallest = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return {};
  }
  // A sequence cut off by the end of the text; the loop below would otherwise read past it.
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return {};
    // Each continuation byte adds six bits: "Ö" is c3 96, so 0x03 shifted by six and joined with
    // 0x16 gives 0xd6.
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3fu);
  }
  // Rejects overlong forms, values past Unicode's end and surrogates. The bytes c0 af give 0x2f,
  // below the two-byte minimum 0x80, so they fail.
  if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return {};
  return {codePoint, length};
}

// The value's range picks the shortest form: 0xf6 becomes c3 b6.
void Encode(std::uint32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  }
}

}  // namespace

std::uint32_t ToLowerCodePoint(std::uint32_t codePoint) {
  // The binary search needs the runs sorted by first.
  const auto* begin = std::begin(detail::kLowerCaseRuns);
  const auto* end = std::end(detail::kLowerCaseRuns);
  // The last run starting at or before the code point; runs never overlap.
  const auto* after =
      std::upper_bound(begin, end, codePoint,
                       [](std::uint32_t cp, const detail::LowerCaseRun& run) { return cp < run.first; });
  if (after == begin) return codePoint;
  const detail::LowerCaseRun& run = *(after - 1);
  // In a stepped run only every step-th code point is mapped: with first 0x100 and step 2, 0x102
  // is shifted and 0x103 stays.
  if (codePoint > run.last || (codePoint - run.first) % run.step != 0) return codePoint;
  // Signed 64-bit arithmetic lets delta be negative, as for "ẞ", 0x1e9e to 0xdf.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(codePoint) + run.delta);
}

std::string ToLowerUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = Decode(text, at);
    if (decoded.length == 0) {
      out.push_back(text[at]);
      // Advancing a single byte lets decoding resume at the next valid lead byte.
      ++at;
      continue;
    }
    Encode(ToLowerCodePoint(decoded.codePoint), out);
    at += decoded.length;
  }
  return out;
}

}  // namespace Tellwick::Kit::Core
