/*
 * Supplies racer names from a list that is settled once, when the asset loads. Authored names win;
 * otherwise the text file's lines are used without the blank ones, and failing that a single
 * fallback name, so the getters have something to draw from after loading.
 */
#include "race/random_name_generator.h"

#include "kit/core/utils/utils.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/text_asset.h"

namespace Mossbank::Galeway {

std::optional<std::string> RandomNameGenerator::GetName() const {
  if (names.empty()) return std::nullopt;
  return Tellwick::Kit::Core::Utils::GetRandom(names);
}

std::vector<std::string> RandomNameGenerator::GetNames(int count) const {
  return Tellwick::Kit::Core::Utils::GetRandom(names, count);
}

void RandomNameGenerator::OnLoaded() {
  GameAsset::OnLoaded();
  Engine::AssetStore& store = Engine::AssetStore::Current();
  // Checked even when names are authored, so a wrong address is still reported.
  const bool listExists = !namesList.empty() && store.Exists(namesList);
  if (!namesList.empty() && !listExists)
    Engine::Log::Warning(this, "{0}: fields.namesList: there is no file '{1}'", Address(), namesList);
  if (!names.empty()) return;
  if (listExists) LoadList();
  // LoadList keeps empty lines, including the one after a final line break, and they must not
  // become racer names.
  std::erase(names, std::string());
  if (!names.empty()) {
    Engine::Log::Warning(this, "{0}: fields.names is empty; the names of '{1}' are used", Address(),
                         namesList);
    return;
  }
  // Reached when there is no list file, it fails to load or it holds only blank lines.
  Engine::Log::Warning(this, "{0}: fields.names is empty; every computer racer is named \"{1}\"", Address(),
                       kFallbackName);
  names = {kFallbackName};
}

void RandomNameGenerator::LoadList() {
  Engine::AssetStore& store = Engine::AssetStore::Current();
  auto* text = store.Load<Engine::TextAsset>(namesList);
  if (!text) return;
  names.clear();
  const std::string& contents = text->Text();
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = contents.find('\n', begin);
    std::string line = contents.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // Handles files with Windows line ends: "Ann\r\nBob" gives "Ann" and "Bob".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    names.push_back(std::move(line));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  // Released only after the loop, since contents is a reference that may point into the asset.
  store.Release(text);
}

}  // namespace Mossbank::Galeway
