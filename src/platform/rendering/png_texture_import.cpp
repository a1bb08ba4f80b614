#include "platform/rendering/png_texture_import.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

#include "platform/rendering/texture.h"

namespace Engine {

std::unique_ptr<Asset> ImportPngTexture(const std::string& path, const std::string& bytes,
                                        std::string& error) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The decoder reads other formats too; a texture file is a PNG or nothing.
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    error = "it is not a PNG image";
    return nullptr;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the PNG image is too large";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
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
  stbi_image_free(decoded);
  return texture;
}

}  // namespace Engine
