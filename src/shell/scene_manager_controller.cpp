/*
 * Starts scene loads and unloads, and follows each one in a routine that waits on the engine's
 * operation and then raises the matching event. Loads come in two kinds: one runs straight
 * through, the other stops at a ready point until ActivateScene looks its operation up by scene
 * name and releases it. Separately, the engine's own notifications keep loadedScenes up to date,
 * whoever asked for the load, so Initialization must have run before the list can be relied on.
 */
#include "shell/scene_manager_controller.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"

namespace Tellwick::Kit::Core {

namespace {
constexpr float kReadyProgress = 0.9f;
}  // namespace

// Wait conditions are named locals: a closure made inside a co_await expression has its captures
// destroyed twice by some compilers (GCC 12), which breaks captured shared pointers.

void SceneManagerController::Initialization() {
  SingletonMb<SceneManagerController>::Initialization();
  // The controller's own scene is entered by hand, because the handler that records scenes is only
  // subscribed on the next line.
  loadedScenes.push_back(Engine::SceneHandle::Of(GetSceneObject()->GetScene()));
  Engine::SceneManager::SceneLoaded().Add(this, &SceneManagerController::OnEngineSceneLoaded);
  Engine::SceneManager::SceneUnloaded().Add(this, &SceneManagerController::OnEngineSceneUnloaded);
  Engine::SurviveSceneUnloads(GetSceneObject());
}

void SceneManagerController::OnEngineSceneLoaded(Engine::SceneHandle scene, Engine::SceneLoadMode) {
  // A copy: listeners may unload the scene the name belongs to.
  const std::string name = scene.Name();
  Engine::Log::Info("Scene Loaded: " + name + ")");
  // Recorded before the announcement, so a listener that calls GetScene or IsLoaded already finds
  // the scene.
  loadedScenes.push_back(scene);
  onSceneLoaded.Raise(name);
}

void SceneManagerController::OnEngineSceneUnloaded(Engine::SceneHandle scene) {
  const std::string name = scene.Name();
  Engine::Log::Info("Scene Unloaded: " + name + ")");
  if (activeScene == name && !loadedScenes.empty()) SetActiveScene(loadedScenes.front());
  auto found = std::find(loadedScenes.begin(), loadedScenes.end(), scene);
  // Erasing the end iterator is undefined behaviour, so a scene that was not recorded has to be
  // skipped.
  if (found != loadedScenes.end()) loadedScenes.erase(found);
  onSceneUnloaded.Raise(name);
}

void SceneManagerController::LoadScene(const std::string& name, Engine::SceneLoadMode mode,
                                       bool allowSceneActivation) {
  StartRoutine(LoadRoutine(name, mode, allowSceneActivation));
}

// Takes the name by value because the routine outlives the call that started it: a reference could
// dangle after the first co_await. ActivateRoutine does the same.
Engine::Routine SceneManagerController::LoadRoutine(std::string name, Engine::SceneLoadMode mode,
                                                    bool allowSceneActivation) {
  Operation operation = Engine::SceneManager::LoadSceneAsync(name, mode);
  operation->allowSceneActivation = allowSceneActivation;
  // Stored before the first wait, so ActivateScene can find the operation by name. A second load
  // of the same name replaces the entry.
  loadOperations[name] = operation;
  Engine::Log::Info("Loading Scene: " + name +
                    " (Allow Scene Activation: " + (allowSceneActivation ? "True" : "False") + ")");
  if (allowSceneActivation) {
    // The loaded announcement comes from the engine's notification.
    auto loaded = [operation] { return operation->Progress() >= 1.0f; };
    co_await Engine::WaitUntil(loaded);
    if (operation->Failed()) onSceneLoadFailed.Raise(name);
    co_return;
  }
  auto ready = [operation] { return operation->Progress() >= kReadyProgress; };
  co_await Engine::WaitUntil(ready);
  // Checked before the announcement, so a failed load raises onSceneLoadFailed and not
  // onSceneReady.
  if (operation->Failed()) {
    onSceneLoadFailed.Raise(name);
    co_return;
  }
  Engine::Log::Info("Scene Ready: " + name + ")");
  onSceneReady.Raise(name, operation);
}

void SceneManagerController::ActivateScene(const std::string& name) { StartRoutine(ActivateRoutine(name)); }

Engine::Routine SceneManagerController::ActivateRoutine(std::string name) {
  auto found = loadOperations.find(name);
  if (found == loadOperations.end() || !found->second) {
    Engine::Log::Error(
        "Scene \"{0}\" cannot be activated: it was not loaded through the scene manager controller", name);
    co_return;
  }
  Operation operation = found->second;
  operation->allowSceneActivation = true;
  auto done = [operation] { return operation->IsDone(); };
  co_await Engine::WaitUntil(done);
  onSceneLoaded.Raise(name);
}

void SceneManagerController::UnloadScene(Engine::SceneHandle scene) { StartRoutine(UnloadRoutine(scene)); }

void SceneManagerController::UnloadScene(const std::string& name) {
  UnloadScene(Engine::SceneManager::GetSceneByName(name));
}

Engine::Routine SceneManagerController::UnloadRoutine(Engine::SceneHandle scene) {
  // Read while the scene is still there, since the name is needed again after the unload has
  // finished.
  const std::string name = scene.Name();
  // Raised before the engine is asked to unload, so listeners can still work with the scene's
  // objects.
  onBeforeSceneUnload.Raise(scene);
  Operation operation = Engine::SceneManager::UnloadSceneAsync(scene);
  unloadOperations[name] = operation;
  auto done = [operation] { return operation->IsDone(); };
  co_await Engine::WaitUntil(done);
  onSceneUnloaded.Raise(name);
}

void SceneManagerController::SetActiveScene(Engine::SceneHandle scene) {
  Engine::SceneManager::SetActiveScene(scene);
  activeScene = scene.Name();
}

void SceneManagerController::SetActiveScene(const std::string& name) {
  SetActiveScene(Engine::SceneManager::GetSceneByName(name));
}

Engine::SceneHandle SceneManagerController::GetScene(const std::string& sceneName) const {
  for (const Engine::SceneHandle& scene : loadedScenes)
    if (scene.Name() == sceneName) return scene;
  return Engine::SceneHandle();
}

bool SceneManagerController::IsLoaded(const std::string& sceneName) const {
  // Asks the handle as well as the list: being listed is not enough to count as loaded.
  return GetScene(sceneName).IsLoaded();
}

}  // namespace Tellwick::Kit::Core
