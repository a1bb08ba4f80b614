#pragma once
// Loads scenes named by asset addresses, reports progress per address and can stop a load at
// several points of its activation. Loads of different addresses may run at the same time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/init/singleton_mb.h"
#include "platform/address_scenes/address_scenes.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Core {

class AssetSceneManagerController : public SingletonMb<AssetSceneManagerController> {
  ENGINE_OBJECT(AssetSceneManagerController, "Tellwick.Kit.Core.AssetSceneManagerController",
                SingletonMb<AssetSceneManagerController>)
 public:
  enum class ActivationMode : int {
    DontActivate = 0,
    ActivateUntilReady = 1,
    ActivateWhenCompleted = 2,
    ActivateImmediately = 3,
  };
  using Operation = std::shared_ptr<Engine::AsyncOperation>;

  // The scene's content has loaded.
  Engine::Event<const std::string&, const Engine::SceneInstance&> onSceneLoaded;
  // Activation waits at its ready point (ActivateUntilReady); allow the operation to finish it.
  Engine::Event<const std::string&, const Engine::SceneInstance&, const Operation&> onSceneReady;
  // Loaded and active (ActivateWhenCompleted).
  Engine::Event<const std::string&, const Engine::SceneInstance&, const Operation&> onSceneLoadedAndActivated;
  Engine::Event<const std::string&> onSceneUnloaded;
  // Addresses whose scenes are loaded, in load order.
  std::vector<std::string> loaded;
  // 0..1 per address.
  std::map<std::string, float> sceneLoadProgress;
  std::map<std::string, std::shared_ptr<Engine::SceneLoadHandle>> handles;

  bool IsLoaded(const std::string& address) const;
  // Runs on this object: the load stops if the object is destroyed or deactivated.
  void LoadScene(const std::string& address, Engine::SceneLoadMode mode = Engine::SceneLoadMode::Additive,
                 ActivationMode activationMode = ActivationMode::ActivateWhenCompleted, bool force = true);
  void UnloadScene(const std::string& address);

 private:
  Engine::Routine LoadRoutine(std::string address, Engine::SceneLoadMode mode, ActivationMode activationMode,
                              bool force);
  Engine::Routine UnloadRoutine(std::string address);

  // True while an unload of that address runs.
  std::map<std::string, bool> _unloadOperations;
};

}  // namespace Tellwick::Kit::Core

ENGINE_ENUM(Tellwick::Kit::Core::AssetSceneManagerController::ActivationMode, {"DontActivate", 0},
            {"ActivateUntilReady", 1}, {"ActivateWhenCompleted", 2}, {"ActivateImmediately", 3})
