/*
 * Decodes a picture with stb_image, forcing four channels whatever the file holds, and copies the
 * pixels into the caller's vector before freeing the library's buffer.
 */
#include "platform/render/png_file.h"

#include <stb_image.h>

namespace Engine {

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error) {
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    error = "cannot read the picture \"" + path + "\": " + (reason ? reason : "unknown error");
    return false;
  }
  // The cast makes the whole product run in size_t rather than int.
  rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace Engine
