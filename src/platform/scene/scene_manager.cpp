/*
 * Turns scene loads and unloads into operations queued in the current runtime's SceneManagerState,
 * which Pump advances at the end of a frame. A load takes two steps: ReadFile fetches the text and
 * marks the operation ready, then Activate builds the scene and, for a Single load, removes the
 * others. An unload takes one step. Both end in Finish, which sets the final flags and then raises
 * the events; requests that cannot succeed are queued too and end there as failed.
 * WaitForCompletion drives the same steps immediately instead of waiting for the pump.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager_state.h"

namespace Engine {

using detail::SceneManagerState;

namespace {

constexpr float kReadyProgress = 0.9f;

// Scenes a game sees: loaded, not hidden, not the persistent scene. Stops when visit returns
// true.
template <class Visit>
void ForEachUserScene(Runtime& runtime, Visit visit) {
  const Scene* persistent = runtime.PersistentScene();  // made before the walk: making it adds a scene
  for (const auto& scene : runtime.Scenes()) {
    if (scene->IsHidden() || scene.get() == persistent || !scene->IsLoaded()) continue;
    if (visit(*scene)) return;
  }
}

// The same three conditions as the walk above. Change both together, or UnloadSceneAsync would
// accept scenes the queries do not list, or refuse ones they do.
bool IsUserScene(Runtime& runtime, const Scene& scene) {
  return !scene.IsHidden() && &scene != runtime.PersistentScene() && scene.IsLoaded();
}

std::shared_ptr<AsyncOperation> NewLoad(std::string name, SceneLoadMode mode, int buildIndex,
                                        std::string address) {
  return SceneManagerState::Current().StartLoad(std::move(name), mode, buildIndex, std::move(address));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading and unloading

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, SceneLoadMode mode) {
  // Names win over addresses: if entry 2 is named "a" and entry 0 has the address "a", asking for
  // "a" loads entry 2.
  int index = BuildIndexOf(name);
  if (index < 0) {
    // A build-list address names its scene too.
    const auto& list = BuildList();
    for (std::size_t i = 0; i < list.size() && index < 0; ++i)
      if (list[i].address == name) index = static_cast<int>(i);
  }
  if (index < 0) {
    Log::Error("Scene \"{0}\" cannot be loaded: it is not in the build list", name);
    // The empty address makes ReadFile finish the operation as failed, so the caller still gets an
    // operation that raises completed.
    return NewLoad(std::string(name), mode, -1, "");
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, SceneLoadMode mode) {
  const auto& list = BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("Scene build index {0} cannot be loaded: the build list has {1} scenes", buildIndex,
               list.size());
    return NewLoad("", mode, -1, "");
  }
  const BuildScene& entry = list[static_cast<std::size_t>(buildIndex)];
  return NewLoad(entry.name, mode, buildIndex, entry.address);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFromAddressAsync(std::string_view address,
                                                                        SceneLoadMode mode) {
  // An address that is in the build list loads as that entry, with its name and build index.
  const auto& list = BuildList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].address == address) return LoadSceneAsync(static_cast<int>(i), mode);
  // Outside the list, the file name without its extension serves as the scene name:
  // "scenes/bootstrap.json" gives "bootstrap".
  std::string name = std::filesystem::path(std::string(address)).stem().string();
  return NewLoad(std::move(name), mode, -1, std::string(address));
}

// Runs the whole load inside this call, so a Single load has already unloaded the other user
// scenes when it returns. A failed load never sets its scene, and the invalid handle comes back.
SceneHandle SceneManager::LoadScene(std::string_view name, SceneLoadMode mode) {
  auto op = LoadSceneAsync(name, mode);
  op->WaitForCompletion();
  return op->GetScene();
}

SceneHandle SceneManager::LoadScene(int buildIndex, SceneLoadMode mode) {
  auto op = LoadSceneAsync(buildIndex, mode);
  op->WaitForCompletion();
  return op->GetScene();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(SceneHandle scene) {
  SceneManagerState& state = SceneManagerState::Current();
  // A repeated request for a scene shares the unload already pending. The validity check matters:
  // refused unloads carry the invalid handle, and another invalid handle would compare equal to
  // theirs.
  for (const auto& op : state.pending)
    if (op->GetKind() == AsyncOperation::Kind::Unload && !op->IsDone() && scene.IsValid() &&
        op->GetScene() == scene)
      return op;
  Runtime& runtime = Runtime::Current();
  Scene* target = scene.Get();
  if (!target) {
    if (scene.Name().empty()) {
      Log::Error("An invalid scene cannot be unloaded");
    } else {
      Log::Error("Scene \"{0}\" cannot be unloaded: it is not loaded", scene.Name());
    }
    return state.StartUnload(scene.Name(), SceneHandle());
  }
  if (!IsUserScene(runtime, *target)) {
    Log::Error("Scene \"{0}\" cannot be unloaded: it belongs to the engine", scene.Name());
    // The invalid handle makes RunUnload fail the operation and leave the engine's scene alone.
    return state.StartUnload(scene.Name(), SceneHandle());
  }
  return state.StartUnload(scene.Name(), scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  SceneHandle scene = GetSceneByName(name);
  if (!scene.IsValid()) {
    Log::Error("Scene \"{0}\" cannot be unloaded: it is not loaded", name);
    return SceneManagerState::Current().StartUnload(std::string(name), SceneHandle());
  }
  return UnloadSceneAsync(scene);
}

// ---------------------------------------------------------------------------------------------
// Queries

SceneHandle SceneManager::GetActiveScene() { return SceneHandle::Of(Runtime::Current().ActiveScene()); }

bool SceneManager::SetActiveScene(SceneHandle scene) {
  Runtime& runtime = Runtime::Current();
  // Must be read before the switch; afterwards the runtime only knows the new scene.
  SceneHandle previous = GetActiveScene();
  Scene* target = scene.Get();
  if (!target || !runtime.SetActiveScene(target)) return false;
  SceneManagerState::Current().AnnounceActiveChange(previous);
  return true;
}

int SceneManager::SceneCount() {
  int count = 0;
  ForEachUserScene(Runtime::Current(), [&](const Scene&) {
    ++count;
    return false;
  });
  return count;
}

namespace {
template <class Predicate>
SceneHandle FirstUserScene(Predicate predicate) {
  SceneHandle found;
  ForEachUserScene(Runtime::Current(), [&](const Scene& scene) {
    if (!predicate(scene)) return false;
    found = SceneHandle::Of(&scene);
    return true;
  });
  return found;
}
}  // namespace

// Counts user scenes in the runtime's order. For index 2 the predicate rejects the scenes numbered
// 0 and 1 and stops at the third; a negative index or one past the end finds nothing.
SceneHandle SceneManager::GetSceneAt(int index) {
  int at = 0;
  return FirstUserScene([&](const Scene&) { return at++ == index; });
}

SceneHandle SceneManager::GetSceneByName(std::string_view name) {
  return FirstUserScene([&](const Scene& scene) { return scene.Name() == name; });
}

SceneHandle SceneManager::GetSceneByBuildIndex(int buildIndex) {
  // Scenes outside the build list have index -1, so without this a search for -1 would return one
  // of them.
  if (buildIndex < 0) return SceneHandle();
  return FirstUserScene([&](const Scene& scene) { return scene.BuildIndex() == buildIndex; });
}

SceneHandle SceneManager::GetSceneByPath(std::string_view address) {
  // Scenes made in code have an empty path and would otherwise match an empty address.
  if (address.empty()) return SceneHandle();
  return FirstUserScene([&](const Scene& scene) { return scene.Path() == address; });
}

Event<SceneHandle, SceneLoadMode>& SceneManager::SceneLoaded() {
  return SceneManagerState::Current().sceneLoaded;
}
Event<SceneHandle>& SceneManager::SceneUnloaded() { return SceneManagerState::Current().sceneUnloaded; }
Event<SceneHandle, SceneHandle>& SceneManager::ActiveSceneChanged() {
  return SceneManagerState::Current().activeSceneChanged;
}

// ---------------------------------------------------------------------------------------------
// Operations

AsyncOperation::AsyncOperation(Kind kind, std::string sceneName, SceneLoadMode mode)
    : _kind(kind), _sceneName(std::move(sceneName)), _mode(mode) {}

// Defined here because the header only forward-declares PendingScene, and destroying the
// unique_ptr to it needs the complete type.
AsyncOperation::~AsyncOperation() = default;

bool AsyncOperation::WaitForCompletion() {
  if (_done) return Succeeded();
  // Null when the operation belongs to a runtime other than the current one, or to one that is
  // gone; it is then left unfinished.
  SceneManagerState* state = SceneManagerState::Owning(*this);
  if (!state) return false;
  // The finished operation stays in pending until the next Pump removes it.
  state->Advance(*this, true);
  return Succeeded();
}

namespace detail {

SceneManagerState* SceneManagerState::Owning(const AsyncOperation& op) {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return nullptr;
  auto* state = runtime->FindService<SceneManagerState>();
  // The token identifies the state that started the operation. An expired owner locks to null and
  // so does not match a live token.
  if (!state || op._owner.lock() != state->token) return nullptr;
  return state;
}

std::shared_ptr<AsyncOperation> SceneManagerState::StartLoad(std::string name, SceneLoadMode mode,
                                                             int buildIndex, std::string address) {
  auto op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load, std::move(name), mode);
  op->_buildIndex = buildIndex;
  op->_address = std::move(address);
  return Start(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManagerState::StartUnload(std::string name, SceneHandle scene) {
  // The load mode plays no part in an unload; Additive only fills the constructor's argument.
  auto op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Unload, std::move(name),
                                             SceneLoadMode::Additive);
  op->_scene = scene;
  return Start(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManagerState::Start(std::shared_ptr<AsyncOperation> op) {
  op->_sequence = nextSequence++;
  op->_owner = token;
  // The queue shares ownership, so the operation runs on even if the caller drops its pointer.
  pending.push_back(op);
  SchedulePump();
  return op;
}

void SceneManagerState::SchedulePump() {
  // One queued action serves all pending operations, however many are started before it runs.
  if (pumpQueued) return;
  pumpQueued = true;
  // The runtime that runs the action owns this state.
  Runtime::Current().QueueEndOfFrame([] { SceneManagerState::Current().Pump(); });
}

void SceneManagerState::Pump() {
  // Cleared before the work, so an operation started by an event handler during this run can queue
  // the next pump.
  pumpQueued = false;
  // Operations started while this runs wait for the next frame.
  std::vector<std::shared_ptr<AsyncOperation>> batch = pending;
  // Start order breaks ties: operations started as 1, 2, 3 with priorities 0, 5, 0 run as 2, 1, 3.
  std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
    return a->priority != b->priority ? a->priority > b->priority : a->_sequence < b->_sequence;
  });
  // An earlier operation may have finished a later one, as when a Single load unloads a scene
  // whose unload is also in the batch.
  for (const auto& op : batch)
    if (!op->_done) Advance(*op, false);
  std::erase_if(pending, [](const auto& op) { return op->_done; });
  // A load held back by allowSceneActivation stays pending, so the pump is queued again each frame
  // until it is released.
  if (!pending.empty()) SchedulePump();
}

void SceneManagerState::Advance(AsyncOperation& op, bool finishNow) {
  if (op._done) return;
  if (op._kind == AsyncOperation::Kind::Unload) {
    RunUnload(op);
    return;
  }
  if (!op._ready) {
    // ReadFile finishes the operation itself on failure, hence the second look at _done before
    // going on to activation.
    ReadFile(op);
    // Reading and activating never share a frame, so a load spends at least one frame at 0.9.
    if (!finishNow || op._done) return;
  }
  if (op.allowSceneActivation) {
    Activate(op);
  } else if (finishNow) {
    Log::Error("Scene \"{0}\" cannot finish loading while its activation is not allowed", op._sceneName);
  }
}

// Only fetches the text. It is parsed in Activate, so a file that is readable but not a scene
// still reaches ready and fails later.
void SceneManagerState::ReadFile(AsyncOperation& op) {
  if (op._address.empty()) {
    Finish(op, true);  // unknown scene, reported when the load was asked for
    return;
  }
  auto content = std::make_unique<PendingScene>();
  std::string error;
  if (!AssetStore::Current().ReadText(op._address, content->text, &error)) {
    Log::Error("Scene \"{0}\" cannot be loaded from \"{1}\": {2}", op._sceneName, op._address, error);
    Finish(op, true);
    return;
  }
  op._content = std::move(content);
  op._ready = true;
  op._progress = kReadyProgress;
}

void SceneManagerState::Activate(AsyncOperation& op) {
  Runtime& runtime = Runtime::Current();
  // Taken before the scene is created, so the change announced below runs from the scene that was
  // active before this load.
  SceneHandle previousActive = SceneHandle::Of(runtime.ActiveScene());
  std::unique_ptr<PendingScene> content = std::move(op._content);

  Scene* created = runtime.CreateScene(op._sceneName, op._address, op._buildIndex);
  SceneHandle scene = SceneHandle::Of(created);
  Remember(*created);
  std::vector<LoadError> errors;
  BuiltObjects built;
  if (!BuildSceneFromText(content->text, op._address, *created, errors, &built)) {
    // Never announced, so it leaves without a notification.
    runtime.UnloadSceneNow(created);
    if (SceneHandle::Of(runtime.ActiveScene()) != previousActive) AnnounceActiveChange(previousActive);
    Log::Error("Scene \"{0}\" cannot be loaded from \"{1}\": it is not a scene file", op._sceneName,
               op._address);
    Finish(op, true);
    return;
  }

  if (op._mode == SceneLoadMode::Single) {
    // Handles are gathered first because unloading changes the scene list being walked. A handler
    // may also unload one of these scenes in the meantime; UnloadNow then finds nothing and
    // returns.
    std::vector<SceneHandle> others;
    ForEachUserScene(runtime, [&](const Scene& s) {
      if (s.Handle() != scene.Id()) others.push_back(SceneHandle::Of(&s));
      return false;
    });
    // Passing false holds back the active-scene event for each unload, so the announcement below
    // reports one change from the old scene to the final one.
    for (SceneHandle other : others) UnloadNow(other, false);
    // Looked up again through the handle, since a sceneUnloaded handler may have unloaded the new
    // scene and left created dangling.
    if (Scene* target = scene.Get()) runtime.SetActiveScene(target);
  }
  AnnounceActiveChange(previousActive);

  // Comes after the old scenes are gone and the active scene is settled, so code run by it sees
  // the final arrangement.
  built.Activate();
  // Set before Finish, which passes it to the sceneLoaded handlers.
  op._scene = scene;
  Finish(op, false);
}

void SceneManagerState::RunUnload(AsyncOperation& op) {
  if (!op._scene.IsValid()) {
    Finish(op, true);  // reported when the unload was asked for, or gone some other way since
    return;
  }
  UnloadNow(op._scene, true);  // finishes op with every other unload of that scene
}

// The order is fixed: record, unload, sceneUnloaded, active-scene change, then completion of the
// unloads pending for this scene. Those succeed even when a Single load was what removed it.
void SceneManagerState::UnloadNow(SceneHandle scene, bool announceActiveChange) {
  Runtime& runtime = Runtime::Current();
  Scene* target = scene.Get();
  if (!target) return;
  SceneHandle previousActive = SceneHandle::Of(runtime.ActiveScene());
  // Recorded while the scene still exists, so that handlers can read its name and address through
  // the handle afterwards.
  Remember(*target);
  runtime.UnloadSceneNow(target);
  sceneUnloaded.Raise(scene);
  if (announceActiveChange) AnnounceActiveChange(previousActive);
  // Copied out first, because a completed handler may start an operation and grow pending during
  // the loop.
  std::vector<std::shared_ptr<AsyncOperation>> waiting;
  for (const auto& op : pending)
    if (op->_kind == AsyncOperation::Kind::Unload && !op->_done && op->_scene == scene) waiting.push_back(op);
  for (const auto& op : waiting) Finish(*op, false);
}

void SceneManagerState::Finish(AsyncOperation& op, bool failed) {
  // The flags are set before the events, so handlers already see the operation as done and can ask
  // whether it succeeded.
  op._done = true;
  op._failed = failed;
  op._ready = false;
  op._progress = 1.0f;
  op._content.reset();
  if (!failed && op._kind == AsyncOperation::Kind::Load) sceneLoaded.Raise(op._scene, op._mode);
  op.completed.Raise(op);
}

void SceneManagerState::Remember(const Scene& scene) {
  records[scene.Handle()] = SceneRecord{scene.Name(), scene.Path(), scene.BuildIndex()};
  // A run loads scenes without end: only the latest unloaded ones stay known, so memory stays flat.
  Runtime& runtime = Runtime::Current();
  // Loaded scenes are passed over, so the records can exceed the limit when too few unloaded ones
  // are left to drop. UnloadNow calls this before unloading, which keeps the record just written
  // from being dropped here.
  for (auto it = records.begin(); records.size() > kRecordsKept && it != records.end();) {
    const Scene* loaded = runtime.FindScene(it->first);
    it = loaded && loaded->IsLoaded() ? std::next(it) : records.erase(it);
  }
}

void SceneManagerState::AnnounceActiveChange(SceneHandle previous) {
  SceneHandle now = SceneHandle::Of(Runtime::Current().ActiveScene());
  // Comparing handles keeps a step that ended on the same active scene silent. The previous scene
  // may already be unloaded when handlers receive it.
  if (now != previous) activeSceneChanged.Raise(previous, now);
}

}  // namespace detail
}  // namespace Engine
