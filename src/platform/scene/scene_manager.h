#pragma once
// Scene management over the current runtime: scenes load from files by build-list name or index,
// asynchronously, in single or additive mode, and unload asynchronously.
//
// A load advances at the end of frames: at the end of the frame it was started in, its file is read
// (progress 0.9); at the end of a later frame in which its activation is allowed, it activates:
//   1. the scene's objects are built from the file;
//   2. in single mode every other loaded scene is unloaded (sceneUnloaded for each) and the new scene
//      becomes the active one (activeSceneChanged);
//   3. the scene's active objects run their creation and enable hooks;
//   4. sceneLoaded(scene, mode) is raised, then the operation's completed event.
// Objects moved with persistent, and hidden engine scenes, are never unloaded by a load.
// A failed load or unload logs an error and completes with Failed(); the game goes on.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/events/event.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_handle.h"

namespace Engine {

// One entry of the build list: the scene's name and the asset address of its file.
struct BuildScene {
  std::string name;
  std::string address;
  bool operator==(const BuildScene&) const = default;
};

class SceneManager {
 public:
  // The build list gives scenes their names and build indices (its order). It belongs to the
  // process, not to a runtime. A file holds a JSON array of {"name": ..., "address": ...}.
  static bool LoadBuildList(const std::string& filePath);
  static bool ParseBuildList(std::string_view jsonText, std::string_view sourceName);
  static void SetBuildList(std::vector<BuildScene> scenes);
  static const std::vector<BuildScene>& BuildList();
  static int SceneCountInBuildSettings();
  // The build index of a name, or -1.
  static int BuildIndexOf(std::string_view name);

  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        SceneLoadMode mode = SceneLoadMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        SceneLoadMode mode = SceneLoadMode::Single);
  // A scene file by asset address; its name and build index come from the build list when the
  // address is listed there, else the name is the file's stem and the index -1.
  static std::shared_ptr<AsyncOperation> LoadSceneFromAddressAsync(
      std::string_view address, SceneLoadMode mode = SceneLoadMode::Additive);
  // Loads and activates now; the invalid handle on failure.
  static SceneHandle LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
  static SceneHandle LoadScene(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);

  // Destroys the scene's objects (with their hooks) at the end of the frame, then raises
  // sceneUnloaded. A second request for a scene already being unloaded returns the first operation.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneHandle scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static SceneHandle GetActiveScene();
  // Makes a loaded scene the active one (new objects go there); raises activeSceneChanged when the
  // active scene changes. False for an invalid, hidden or persistent scene.
  static bool SetActiveScene(SceneHandle scene);

  // Loaded scenes, in load order, without the persistent scene and hidden scenes.
  static int SceneCount();
  static SceneHandle GetSceneAt(int index);
  // The first loaded scene with this name, build index or address; else the invalid handle.
  static SceneHandle GetSceneByName(std::string_view name);
  static SceneHandle GetSceneByBuildIndex(int buildIndex);
  static SceneHandle GetSceneByPath(std::string_view address);

  // Notifications of the current runtime; listeners go with their runtime.
  static Event<SceneHandle, SceneLoadMode>& SceneLoaded();
  static Event<SceneHandle>& SceneUnloaded();
  // (previous active scene, new active scene); either may be invalid.
  static Event<SceneHandle, SceneHandle>& ActiveSceneChanged();
};

}  // namespace Engine
