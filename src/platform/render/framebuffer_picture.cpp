/*
 * Copies a framebuffer's colour pixels into memory with the rows turned top first, and encodes
 * such an array as a PNG; both functions count on rows of exactly width * 4 bytes.
 */
#include "platform/render/framebuffer_picture.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace Engine {

void ReadFramebufferPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  // Rows follow each other without padding, whatever alignment was set before, so OpenGL writes
  // exactly the bytes resized for above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL's first row is the bottom one.
  std::vector<std::uint8_t> swap(row);
  // Rows trade places from both ends inwards: with a height of 5, 0 and 4, then 1 and 3, while row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error) {
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write the picture \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace Engine
