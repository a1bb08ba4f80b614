#pragma once
// Builds binary object streams byte by byte, the way the format lays them out.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace GalewayTesting {

using Bytes = std::vector<std::uint8_t>;

struct ByteStream {
  Bytes bytes;
  ByteStream& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  template <class T>
  ByteStream& Le(T v) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));  // the test machine is little-endian, like the format
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
    return *this;
  }
  ByteStream& I32(std::int32_t v) { return Le(v); }
  // A length-prefixed text short enough for a one-byte length.
  ByteStream& Text(std::string_view s) {
    EXPECT_LT(s.size(), 128u);
    U8(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  ByteStream& Raw(const Bytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  // The stream header record and a library record.
  ByteStream& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  ByteStream& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Text(name); }
};

}  // namespace GalewayTesting
