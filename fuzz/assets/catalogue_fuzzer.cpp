// Parses asset catalogues made of arbitrary bytes, then matches every pattern it names against a few
// addresses and against itself, as the store does when it lists a folder.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/asset_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::AssetCatalogue catalogue;
  std::vector<Engine::LoadError> errors;
  if (!Engine::AssetCatalogue::Parse(text, "catalogue.json", catalogue, errors)) return 0;
  static const char* const kPaths[] = {"track/sections/grass_jump.json", "a/b/c/d.json", "", "x", "**"};
  for (const auto& [name, patterns] : catalogue.folders)
    for (const std::string& pattern : patterns) {
      (void)Engine::IsAddressPattern(pattern);
      for (const char* path : kPaths) (void)Engine::MatchAddressPattern(pattern, path);
      (void)Engine::MatchAddressPattern(pattern, name);
    }
  return 0;
}
