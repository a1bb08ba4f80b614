/*
 * Wraps the scene manager's load operation in a handle that reports completion and progress for
 * both kinds of load. The handle and the instances it gives out share one AsyncOperation, so
 * allowing activation through an instance moves the handle's load on too. Unloading takes the
 * handle's active scene, or goes by address when there is none.
 */
#include "platform/address_scenes/address_scenes.h"

#include <algorithm>

#include "platform/scene/scene_manager.h"

namespace Engine {
namespace {
constexpr float kReadyProgress = 0.9f;
}  // namespace

bool SceneLoadHandle::IsDone() const {
  if (_operation->IsDone()) return true;
  // A held load counts as done at its ready point, since the operation cannot finish until
  // activation is allowed.
  return !_activateOnLoad && _operation->IsReady();
}

float SceneLoadHandle::PercentComplete() const {
  if (IsDone()) return 1.0f;
  // For a held load, a progress of 0.45 becomes 0.45 / 0.9 = 0.5.
  float progress = _operation->Progress();
  // Without activation the content being read is the whole job; with it, activation is the last tenth.
  return _activateOnLoad ? progress : std::min(1.0f, progress / kReadyProgress);
}

namespace AddressScenes {

std::shared_ptr<SceneLoadHandle> LoadSceneAsync(std::string_view address, SceneLoadMode mode,
                                                bool activateOnLoad, int priority) {
  std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneFromAddressAsync(address, mode);
  operation->allowSceneActivation = activateOnLoad;
  operation->priority = priority;
  return std::make_shared<SceneLoadHandle>(std::string(address), std::move(operation), activateOnLoad);
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(const SceneLoadHandle& handle) {
  SceneHandle scene = handle.Result().Scene();
  if (!scene.IsValid()) return UnloadSceneAsync(handle.Address());
  return SceneManager::UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view address) {
  return SceneManager::UnloadSceneAsync(SceneManager::GetSceneByPath(address));
}

}  // namespace AddressScenes
}  // namespace Engine
