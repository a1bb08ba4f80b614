// Parses build lists made of arbitrary bytes. An accepted list holds only named entries with
// addresses and no name twice; a refused one leaves the list in force as it was.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/scene/scene_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Engine::SceneManager;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Engine::BuildScene> before = SceneManager::BuildList();
  if (!SceneManager::ParseBuildList(text, "build_scenes.json")) {
    if (SceneManager::BuildList() != before) std::abort();
    return 0;
  }
  std::set<std::string> names;
  for (const Engine::BuildScene& scene : SceneManager::BuildList()) {
    if (scene.name.empty() || scene.address.empty() || !names.insert(scene.name).second) std::abort();
    if (SceneManager::BuildIndexOf(scene.name) < 0) std::abort();
  }
  return 0;
}
