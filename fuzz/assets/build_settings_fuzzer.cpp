// Reads build settings made of arbitrary bytes: the text before the first NUL byte is the settings
// file, each line after it one --setting NAME=VALUE override. Overrides are applied whole or not at
// all, and settings that were accepted keep the save key and IV of 16 bytes each.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/settings/build_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  std::optional<Engine::BuildSettings> settings =
      Engine::BuildSettings::Parse(input.substr(0, split), "'fuzz settings'");
  if (!settings) return 0;
  std::map<std::string, std::string> overrides;
  if (split != std::string::npos) {
    std::size_t begin = split + 1;
    while (begin <= input.size()) {
      std::size_t end = input.find('\n', begin);
      if (end == std::string::npos) end = input.size();
      const std::string line = input.substr(begin, end - begin);
      const std::size_t equals = line.find('=');
      overrides[line.substr(0, equals)] =
          equals == std::string::npos ? std::string() : line.substr(equals + 1);
      begin = end + 1;
    }
  }
  const Engine::BuildSettings before = *settings;
  if (!settings->ApplyOverrides(overrides, "--setting")) {
    if (settings->SaveKey() != before.SaveKey() || settings->SaveIv() != before.SaveIv() ||
        settings->SaveLibraryName() != before.SaveLibraryName())
      std::abort();
  }
  if (settings->SaveKey().size() != 16 || settings->SaveIv().size() != 16 ||
      settings->SaveLibraryName().empty())
    std::abort();
  return 0;
}
