#pragma once
// Whole files as text, for tests that damage or inspect what the game reads and writes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace GalewayTesting {

// The file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file's bytes with text.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace GalewayTesting
