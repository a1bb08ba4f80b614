#pragma once
// Scenes named by asset address, loaded in two stages: the load reads the scene's content, and its
// activation brings the objects to life. A load that does not activate on completion leaves its
// scene instance waiting; the instance's activation can then be held at its ready point.
//
//   auto handle = AddressScenes::LoadSceneAsync("scenes/level_01.json", SceneLoadMode::Additive, false);
//   ... once handle->IsDone():
//   auto activation = handle->Result().ActivateAsync();   // waits at progress 0.9
//   activation->allowSceneActivation = true;              // the scene activates at a frame's end

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_handle.h"

namespace Engine {

// The scene a load by address produced, and the means to activate it.
class SceneInstance {
 public:
  SceneInstance() = default;
  explicit SceneInstance(std::shared_ptr<AsyncOperation> operation) : _operation(std::move(operation)) {}

  // The loaded scene once it is active; the invalid handle before.
  SceneHandle Scene() const { return _operation ? _operation->GetScene() : SceneHandle(); }
  // The activation, with activation held back until allowSceneActivation is set; a done operation
  // when the scene is active already. Null for an instance no load produced.
  std::shared_ptr<AsyncOperation> ActivateAsync() const {
    if (_operation && !_operation->IsDone()) _operation->allowSceneActivation = false;
    return _operation;
  }
  bool operator==(const SceneInstance& other) const { return _operation == other._operation; }

 private:
  std::shared_ptr<AsyncOperation> _operation;
};

// A load by address in flight. Done once the content is loaded (and activated, for a load that
// activates on completion).
class SceneLoadHandle {
 public:
  SceneLoadHandle(std::string address, std::shared_ptr<AsyncOperation> operation, bool activateOnLoad)
      : _address(std::move(address)), _operation(std::move(operation)), _activateOnLoad(activateOnLoad) {}

  const std::string& Address() const { return _address; }
  bool IsDone() const;
  // 0..1; 1 once done.
  float PercentComplete() const;
  // Done, and the scene was found and read.
  bool Succeeded() const { return IsDone() && !_operation->Failed(); }
  SceneInstance Result() const { return SceneInstance(_operation); }

 private:
  std::string _address;
  std::shared_ptr<AsyncOperation> _operation;
  bool _activateOnLoad;
};

namespace AddressScenes {

// Starts loading the scene file at address; higher priority goes first among loads ready together.
std::shared_ptr<SceneLoadHandle> LoadSceneAsync(std::string_view address,
                                                SceneLoadMode mode = SceneLoadMode::Additive,
                                                bool activateOnLoad = true, int priority = 100);
// Unloads the scene a load produced. A scene that never became active has nothing to unload: the
// operation then fails with the scene manager's error.
std::shared_ptr<AsyncOperation> UnloadSceneAsync(const SceneLoadHandle& handle);
// Unloads the loaded scene whose file is at address.
std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view address);

}  // namespace AddressScenes
}  // namespace Engine
