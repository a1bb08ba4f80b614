/*
 * Turns scene JSON into objects in two stages: a parse into a description, then a build from it
 * through the current asset store. The file variant only fetches the text and hands it to the text
 * variant, so both log and activate alike.
 */
#include "platform/assets/scene_file.h"

#include "platform/assets/asset_store.h"
#include "platform/reflection/object_tree.h"

namespace Engine {

bool BuildSceneFromText(std::string_view jsonText, std::string_view file, Scene& scene,
                        std::vector<LoadError>& errors, BuiltObjects* activation) {
  // Errors the caller already had lie below this index, so only the ones added here are logged.
  std::size_t first = errors.size();
  ObjectTreeDesc tree;
  if (!ParseObjectTree(jsonText, file, tree, errors)) {
    LogLoadErrors(errors, first);
    return false;
  }
  BuiltObjects built;
  BuildObjectTree(tree, AssetStore::Current().TreeContext(&scene), built, errors);
  LogLoadErrors(errors, first);
  if (activation) {
    *activation = std::move(built);
  } else {
    built.Activate();
  }
  return true;
}

bool BuildSceneFromFile(std::string_view address, Scene& scene, std::vector<LoadError>& errors,
                        BuiltObjects* activation) {
  AssetStore& store = AssetStore::Current();
  std::string path;
  std::string text;
  std::string error;
  if (!store.Resolve(address, path, &error) || !store.ReadText(path, text, &error)) {
    errors.push_back(
        {LoadError::Severity::Error, std::string(address), "", "the scene file could not be read: " + error});
    LogLoadErrors(errors, errors.size() - 1);
    return false;
  }
  return BuildSceneFromText(text, path, scene, errors, activation);
}

}  // namespace Engine
