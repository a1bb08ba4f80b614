/*
 * Turns the bytes of a PNG file into a Texture with four 8-bit channels per pixel. The signature
 * and total size are tested first, then every chunk up to the end marker is walked and its
 * checksum compared, and only then does stb_image decode the data. The order matters, as the walk
 * relies on the signature being there and on the size limit.
 */
#include "platform/rendering/png_texture_import.h"

#include <stb_image.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/rendering/texture.h"

namespace Engine {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Far above any texture the game draws; a larger one is taken for a damaged size.
constexpr std::uint32_t kMaxSide = 8192;
// Limits the area separately from the sides: 8192 x 2048 just fits, while 8192 x 8192 passes the
// side limit and fails this one.
constexpr std::uint64_t kMaxPixels = 16u * 1024u * 1024u;

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
// overflow a signed int. Bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The CRC that PNG uses, taken a byte at a time through a table built on the first call.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// The decoder trusts chunk lengths and sizes enough to allocate by them, so every chunk is checked
// to lie inside the file, with its checksum, and the size to be sane, before it runs.
bool CheckChunks(const std::string& bytes, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = sizeof kSignature;
  bool first = true;
  while (true) {
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. The subtraction
    // cannot wrap, since at never passes the end.
    if (bytes.size() - at < 12) {
      error = "the PNG image is cut short";
      return false;
    }
    const std::uint32_t length = BigEndian(data + at);
    // Compared by subtraction, so a huge length cannot overflow a sum and appear to fit.
    if (length > bytes.size() - at - 12) {
      error = "the PNG image is cut short";
      return false;
    }
    const unsigned char* type = data + at + 4;
    // The checksum covers the type and the data but not the length field, hence length + 4.
    if (Crc32(type, length + 4) != BigEndian(type + 4 + length)) {
      error = "the PNG image is damaged (chunk " + std::string(reinterpret_cast<const char*>(type), 4) +
              " fails its checksum)";
      return false;
    }
    if (first) {
      // Width and height are the first 8 data bytes, so a shorter header cannot be read.
      if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) {
        error = "the PNG image does not start with its header";
        return false;
      }
      const std::uint32_t width = BigEndian(type + 4), height = BigEndian(type + 8);
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
          static_cast<std::uint64_t>(width) * height > kMaxPixels) {
        error = "the PNG image's size " + std::to_string(width) + " x " + std::to_string(height) +
                " is out of range";
        return false;
      }
      first = false;
    }
    // Bytes after the end chunk are not looked at.
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + static_cast<std::size_t>(length);
  }
}

}  // namespace

std::unique_ptr<Asset> ImportPngTexture(const std::string& path, const std::string& bytes,
                                        std::string& error) {
  // The decoder reads other formats too; a texture file is a PNG or nothing.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    error = "it is not a PNG image";
    return nullptr;
  }
  // The decoder takes the length as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the PNG image is too large";
    return nullptr;
  }
  if (!CheckChunks(bytes, error)) return nullptr;
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels whatever the file stores; channels receives the file's own
  // count.
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    error = std::string("the PNG image does not decode (") + (reason ? reason : "unknown fault") + ")";
    return nullptr;
  }
  auto texture = std::make_unique<Texture>();
  texture->width = width;
  texture->height = height;
  texture->pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  // The pixels were copied above, so the decoder's buffer can go.
  stbi_image_free(decoded);
  return texture;
}

}  // namespace Engine
