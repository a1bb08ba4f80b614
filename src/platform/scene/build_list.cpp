// The build list: scene names and build indices, read from a JSON file.

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/log/log.h"
#include "platform/reflection/json_nesting.h"
#include "platform/reflection/load_error.h"
#include "platform/scene/scene_manager.h"

namespace Engine {
namespace {

// One list for the whole process, not one per runtime. Being a function-local static, it is
// constructed on first use.
std::vector<BuildScene>& List() {
  static std::vector<BuildScene> list;
  return list;
}

}  // namespace

// An unreadable file leaves the current list in place. An empty file gets past the read but is
// then turned down by the parse as not JSON.
bool SceneManager::LoadBuildList(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    Log::Error("The build list \"{0}\" cannot be read", filePath);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseBuildList(text.str(), filePath);
}

// Collects the errors of all entries before deciding, so one run reports them together. The list
// is replaced only when there are none; "[]" is accepted and empties it.
bool SceneManager::ParseBuildList(std::string_view jsonText, std::string_view sourceName) {
  std::vector<LoadError> errors;
  auto fail = [&](std::string path, std::string message) {
    errors.push_back(
        {LoadError::Severity::Error, std::string(sourceName), std::move(path), std::move(message)});
  };
  std::optional<std::string> deep = FindNestingBeyond(jsonText);
  // With exceptions turned off, bad text gives a discarded value instead of a throw. Text nested
  // too deep is not parsed at all.
  nlohmann::json json = deep ? nlohmann::json() : nlohmann::json::parse(jsonText, nullptr, false);
  std::vector<BuildScene> scenes;
  if (deep) {
    fail(*deep, NestingBeyondMessage());
  } else if (json.is_discarded()) {
    fail("", "expected a JSON array of {\"name\", \"address\"} entries, found text that is not JSON");
  } else if (!json.is_array()) {
    fail("", "expected a JSON array of {\"name\", \"address\"} entries");
  } else {
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const nlohmann::json& entry = json[i];
      std::string path = "[" + std::to_string(i) + "]";
      if (!entry.is_object()) {
        fail(path, "expected an object with \"name\" and \"address\"");
        continue;
      }
      BuildScene scene;
      bool ok = true;
      // Both keys are checked even if the first fails, so an empty object at index 2 reports
      // "[2].name" and "[2].address".
      for (auto [key, target] : {std::pair{"name", &scene.name}, std::pair{"address", &scene.address}}) {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
          fail(path + "." + key, "expected a non-empty text");
          ok = false;
        } else {
          *target = it->get<std::string>();
        }
      }
      if (!ok) continue;
      // Only names must be unique; two entries may share an address. An entry skipped above does
      // not reserve its name.
      if (!names.insert(scene.name).second) {
        fail(path + ".name", "the name \"" + scene.name + "\" is already used by an earlier entry");
        continue;
      }
      scenes.push_back(std::move(scene));
    }
  }
  if (HasErrors(errors)) {
    LogLoadErrors(errors);
    return false;
  }
  List() = std::move(scenes);
  return true;
}

// Takes the scenes without the checks of ParseBuildList, so names may repeat here; BuildIndexOf
// then answers with the first match.
void SceneManager::SetBuildList(std::vector<BuildScene> scenes) { List() = std::move(scenes); }

const std::vector<BuildScene>& SceneManager::BuildList() { return List(); }

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(List().size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = List();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace Engine
