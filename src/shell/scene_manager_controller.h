#pragma once
// Loads and unloads scenes by name as frame-driven routines, mirrors the loaded scenes, remembers
// the engine's operations by scene name and announces scene life-cycle moments. Survives scene loads.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/init/singleton_mb.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/events/event.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_handle.h"

namespace Tellwick::Kit::Core {

class SceneManagerController : public SingletonMb<SceneManagerController> {
  ENGINE_OBJECT(SceneManagerController, "Tellwick.Kit.Core.SceneManagerController",
                SingletonMb<SceneManagerController>)
 public:
  using Operation = std::shared_ptr<Engine::AsyncOperation>;

  // A load started without activation reached its ready point.
  Engine::Event<const std::string&, const Operation&> onSceneReady;
  // A scene was loaded (and activated).
  Engine::Event<const std::string&> onSceneLoaded;
  // A load asked of this controller ended without a scene (not in the build list, unreadable file).
  Engine::Event<const std::string&> onSceneLoadFailed;
  // An unload asked of this controller is about to start.
  Engine::Event<Engine::SceneHandle> onBeforeSceneUnload;
  Engine::Event<const std::string&> onSceneUnloaded;
  // The last operation started per scene name; entries are never removed.
  std::map<std::string, Operation> loadOperations;
  std::map<std::string, Operation> unloadOperations;
  // Scenes loaded now, in load order.
  std::vector<Engine::SceneHandle> loadedScenes;
  // The scene this controller last made active.
  std::string activeScene;

  void LoadScene(const std::string& name, Engine::SceneLoadMode mode = Engine::SceneLoadMode::Additive,
                 bool allowSceneActivation = true);
  void UnloadScene(Engine::SceneHandle scene);
  void UnloadScene(const std::string& name);
  // Lets a load started without activation finish.
  void ActivateScene(const std::string& name);
  void SetActiveScene(Engine::SceneHandle scene);
  void SetActiveScene(const std::string& name);
  // The first entry of loadedScenes with that name, or the invalid handle.
  Engine::SceneHandle GetScene(const std::string& sceneName) const;
  bool IsLoaded(const std::string& sceneName) const;

 protected:
  void Initialization() override;

 private:
  void OnEngineSceneLoaded(Engine::SceneHandle scene, Engine::SceneLoadMode mode);
  void OnEngineSceneUnloaded(Engine::SceneHandle scene);
  Engine::Routine LoadRoutine(std::string name, Engine::SceneLoadMode mode, bool allowSceneActivation);
  Engine::Routine ActivateRoutine(std::string name);
  Engine::Routine UnloadRoutine(Engine::SceneHandle scene);
};

}  // namespace Tellwick::Kit::Core
