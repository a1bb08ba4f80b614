#pragma once
// A framebuffer's picture as RGBA8 rows, top row first, and as a PNG file. Needs the framebuffer's
// context current.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Framebuffer 0 is a window's: its back buffer, the frame about to be shown, is read.
void ReadFramebufferPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba);
// False, with the reason in error, when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string& error);

}  // namespace Engine
