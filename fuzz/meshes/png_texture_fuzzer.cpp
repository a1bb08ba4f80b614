// Imports PNG textures made of arbitrary bytes. A file is refused with a reason, or it gives four
// bytes for each of its pixels. Chunk checksums are made right first, so the fuzzer reaches the
// decoder rather than stopping at the checksum test.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/rendering/png_texture_import.h"
#include "platform/rendering/texture.h"

namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

void FixChecksums(std::string& bytes) {
  std::size_t at = 8;
  while (bytes.size() >= at + 12) {
    const std::uint64_t length = BigEndian(bytes, at);
    if (length > bytes.size() - at - 12) return;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), static_cast<uInt>(length + 4)));
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FixChecksums(bytes);
  std::string error;
  std::unique_ptr<Engine::Asset> asset = Engine::ImportPngTexture("fuzz.png", bytes, error);
  if (!asset) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto& texture = static_cast<const Engine::Texture&>(*asset);
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height * 4)
    std::abort();
  return 0;
}
