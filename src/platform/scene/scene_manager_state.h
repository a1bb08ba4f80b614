#pragma once
// The scene manager's per-runtime state: operations in flight, notifications, and what is known of
// every scene seen, so handles of unloaded scenes still read their names. Internal to the module.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/events/event.h"
#include "platform/scene/async_operation.h"
#include "platform/scene/scene_handle.h"

namespace Engine::detail {

// A load's scene file, read and waiting for activation.
struct PendingScene {
  std::string text;
};

struct SceneRecord {
  std::string name;
  std::string path;
  int buildIndex = -1;
};

struct SceneManagerState final : RuntimeService {
  static SceneManagerState& Current() { return Runtime::Current().Service<SceneManagerState>(); }
  // Null when there is no runtime, or when op was started in a runtime that is gone.
  static SceneManagerState* Owning(const AsyncOperation& op);

  Event<SceneHandle, SceneLoadMode> sceneLoaded;
  Event<SceneHandle> sceneUnloaded;
  Event<SceneHandle, SceneHandle> activeSceneChanged;

  std::vector<std::shared_ptr<AsyncOperation>> pending;
  // What handles of scenes that are gone still read; the oldest unloaded ones beyond kRecordsKept
  // are forgotten.
  static constexpr std::size_t kRecordsKept = 64;
  std::map<int, SceneRecord> records;
  std::shared_ptr<int> token = std::make_shared<int>(0);  // operations hold it weakly
  std::uint64_t nextSequence = 1;
  bool pumpQueued = false;

  std::shared_ptr<AsyncOperation> StartLoad(std::string name, SceneLoadMode mode, int buildIndex,
                                            std::string address);
  // An invalid scene makes an unload that fails (its error is logged by the caller).
  std::shared_ptr<AsyncOperation> StartUnload(std::string name, SceneHandle scene);
  std::shared_ptr<AsyncOperation> Start(std::shared_ptr<AsyncOperation> op);
  void SchedulePump();
  void Pump();
  // One step of an operation; returns once it waits for a later frame or is done.
  void Advance(AsyncOperation& op, bool finishNow);

  void ReadFile(AsyncOperation& op);
  void Activate(AsyncOperation& op);
  void RunUnload(AsyncOperation& op);
  // Destroys the scene's objects and announces it; the active scene change is announced unless the
  // caller does that itself.
  void UnloadNow(SceneHandle scene, bool announceActiveChange);
  void Finish(AsyncOperation& op, bool failed);
  void Remember(const Scene& scene);
  void AnnounceActiveChange(SceneHandle previous);
};

}  // namespace Engine::detail
