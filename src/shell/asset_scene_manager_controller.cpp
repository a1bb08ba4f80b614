/*
 * Runs scene loads and unloads as routines that work on shared state keyed by address. The public
 * calls only start a routine and return, so callers learn the outcome from the events or by
 * polling the progress. A load runs in a fixed order: unload a scene that is already loaded if
 * forced, wait for a running unload of the same address, load the content, then take the
 * activation as far as the mode asks.
 */
#include "shell/asset_scene_manager_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

namespace {

// Activation progress at which LoadRoutine stops polling and acts on the mode: at 0.85 it waits
// another frame, at 0.9 it goes on.
constexpr float kReadyProgress = 0.9f;
constexpr int kLoadPriority = 100;

// Rounds to the nearest millisecond: 1.2346 s gives 1235.
std::int64_t MillisecondsSince(double start) {
  return static_cast<std::int64_t>(std::llround((Engine::Time::RealtimeSinceStartup() - start) * 1000.0));
}

}  // namespace

// Wait conditions are named locals: a closure made inside a co_await expression has its captures
// destroyed twice by some compilers (GCC 12).

bool AssetSceneManagerController::IsLoaded(const std::string& address) const {
  return std::find(loaded.begin(), loaded.end(), address) != loaded.end();
}

void AssetSceneManagerController::LoadScene(const std::string& address, Engine::SceneLoadMode mode,
                                            ActivationMode activationMode, bool force) {
  StartRoutine(LoadRoutine(address, mode, activationMode, force));
}

void AssetSceneManagerController::UnloadScene(const std::string& address) {
  StartRoutine(UnloadRoutine(address));
}

// Takes the address by value because the routine outlives the LoadScene call and its caller's
// string.
Engine::Routine AssetSceneManagerController::LoadRoutine(std::string address, Engine::SceneLoadMode mode,
                                                         ActivationMode activationMode, bool force) {
  Engine::Log::Info("Start scene loading.");
  double start = Engine::Time::RealtimeSinceStartup();
  sceneLoadProgress[address] = 0.0f;

  if (IsLoaded(address)) {
    if (!force) {
      Engine::Log::Error("Scene already loaded. Use force if it should be unloaded and loaded again.");
      co_return;
    }
    Engine::Routine unloading = UnloadRoutine(address);
    co_await unloading;
  }

  // Set again because a forced reload has just run UnloadRoutine, which erases this entry.
  sceneLoadProgress[address] = 0.0f;
  // Entries stay in the map as false after an unload, so for an address unloaded earlier the
  // condition already holds.
  if (_unloadOperations.contains(address)) {
    auto unloaded = [this, address] { return !_unloadOperations[address]; };
    co_await Engine::WaitUntil(unloaded);
  }

  sceneLoadProgress[address] = 0.1f;
  auto handle = Engine::AddressScenes::LoadSceneAsync(
      address, mode, activationMode == ActivationMode::ActivateImmediately, kLoadPriority);
  handles[address] = handle;
  while (!handle->IsDone()) {
    sceneLoadProgress[address] = handle->PercentComplete();
    co_await Engine::NextFrame();
  }

  Engine::SceneInstance instance = handle->Result();
  // Recorded before the event, so a listener that calls IsLoaded gets true.
  loaded.push_back(address);
  onSceneLoaded.Raise(address, instance);
  Engine::Log::Info("Scene loaded in [{0}ms]", MillisecondsSince(start));
  // Ends with the progress at its last polled value, not at 1.
  if (activationMode == ActivationMode::DontActivate) co_return;

  start = Engine::Time::RealtimeSinceStartup();
  Operation activation = instance.ActivateAsync();
  sceneLoadProgress[address] = activation->Progress();
  while (activation->Progress() < kReadyProgress) {
    sceneLoadProgress[address] = activation->Progress();
    co_await Engine::NextFrame();
  }
  Engine::Log::Info("Scene activated [0] in [{0}ms]", MillisecondsSince(start));

  if (activationMode == ActivationMode::ActivateWhenCompleted) {
    // Must come before the wait: an operation held at its ready point does not finish until it is
    // allowed to.
    activation->allowSceneActivation = true;
    auto activated = [activation] { return activation->IsDone(); };
    co_await Engine::WaitUntil(activated);
    Engine::Log::Info("Scene activated [1] in [{0}ms]", MillisecondsSince(start));
    onSceneLoadedAndActivated.Raise(address, instance, activation);
    sceneLoadProgress[address] = 1.0f;
  } else if (activationMode == ActivationMode::ActivateUntilReady) {
    // The progress stays where the activation holds until the listener lets it finish.
    onSceneReady.Raise(address, instance, activation);
  } else if (activationMode == ActivationMode::ActivateImmediately) {
    sceneLoadProgress[address] = 1.0f;
  }
}

Engine::Routine AssetSceneManagerController::UnloadRoutine(std::string address) {
  std::shared_ptr<Engine::SceneLoadHandle> handle;
  // The local copy keeps the handle alive after its map entry is erased, for use in the unload
  // call below.
  if (auto found = handles.find(address); found != handles.end()) handle = found->second;
  handles.erase(address);
  sceneLoadProgress.erase(address);

  if (!IsLoaded(address)) {
    Engine::Log::Error("Scene to unload is not loaded!");
    co_return;
  }

  Operation unload = handle ? Engine::AddressScenes::UnloadSceneAsync(*handle)
                            : Engine::AddressScenes::UnloadSceneAsync(address);
  _unloadOperations[address] = true;
  auto unloaded = [unload] { return unload->IsDone(); };
  co_await Engine::WaitUntil(unloaded);

  // The flag and the loaded entry are cleared before the event, so a listener can start loading
  // the same address again at once.
  _unloadOperations[address] = false;
  if (auto found = std::find(loaded.begin(), loaded.end(), address); found != loaded.end())
    loaded.erase(found);
  onSceneUnloaded.Raise(address);
}

}  // namespace Tellwick::Kit::Core
