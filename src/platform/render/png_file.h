#pragma once
// Reading back the pictures the offscreen renderer writes.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// RGBA8, the top row first; false, with the reason in error, when the file is missing or no PNG.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error);

}  // namespace Engine
