#include "app/game_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/type_info.h"

namespace GalewayApp {
namespace {

// Every type name the shipped content uses, from the "type" entries of every JSON file below assets/
// (type names have a namespace; an image's "type" field names its kind, "Sliced" or "Filled").
std::set<std::string> TypesNamedByAssets() {
  const std::regex entry(R"re("type"\s*:\s*"([^".]+\.[^"]+)")re");
  std::set<std::string> names;
  for (const auto& file :
       std::filesystem::recursive_directory_iterator(std::string(GALEWAY_SOURCE_DIR "/assets"))) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    for (std::sregex_iterator it(content.begin(), content.end(), entry), end; it != end; ++it)
      names.insert((*it)[1].str());
  }
  return names;
}

// This test executable registers nothing by itself, so what is found here was registered by the
// executable's list: a module or a type left out of it would fail the real game's first load of it.
TEST(GameRegistration, RegistersEveryTypeTheShippedContentNames) {
  RegisterGame();
  const std::set<std::string> names = TypesNamedByAssets();
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) EXPECT_NE(nullptr, Engine::TypeRegistry::Find(name)) << name;
}

}  // namespace
}  // namespace GalewayApp
