/*
 * Resolves a scene handle's number against the current runtime at each call, holding no pointer in
 * between. Name, address and build index come from the loaded scene first, then from the record
 * the scene manager keeps, then from a default.
 */
#include "platform/scene/scene_handle.h"

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_manager_state.h"

namespace Engine {
namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

// Null when there is no runtime, no scene manager state in it, or no record under this id. The
// pointer leads into the state's records, so it must not be kept past the record's removal.
const detail::SceneRecord* FindRecord(int id) {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime || id == 0) return nullptr;
  auto* state = runtime->FindService<detail::SceneManagerState>();
  if (!state) return nullptr;
  auto it = state->records.find(id);
  return it == state->records.end() ? nullptr : &it->second;
}

}  // namespace

SceneHandle SceneHandle::Of(const Scene* scene) {
  return scene ? SceneHandle(scene->Handle()) : SceneHandle();
}

Scene* SceneHandle::Get() const {
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime || _id == 0) return nullptr;
  Scene* scene = runtime->FindScene(_id);
  // A scene the runtime still finds but that is not loaded counts as gone.
  return scene && scene->IsLoaded() ? scene : nullptr;
}

bool SceneHandle::IsValid() const { return Get() != nullptr; }

bool SceneHandle::IsLoaded() const { return Get() != nullptr; }

const std::string& SceneHandle::Name() const {
  if (Scene* scene = Get()) return scene->Name();
  const detail::SceneRecord* record = FindRecord(_id);
  return record ? record->name : Empty();
}

const std::string& SceneHandle::Path() const {
  if (Scene* scene = Get()) return scene->Path();
  const detail::SceneRecord* record = FindRecord(_id);
  return record ? record->path : Empty();
}

int SceneHandle::BuildIndex() const {
  if (Scene* scene = Get()) return scene->BuildIndex();
  const detail::SceneRecord* record = FindRecord(_id);
  return record ? record->buildIndex : -1;
}

int SceneHandle::RootCount() const {
  Scene* scene = Get();
  return scene ? scene->RootCount() : 0;
}

void SceneHandle::GetRootSceneObjects(std::vector<SceneObject*>& out) const {
  // Cleared before the lookup, so an invalid handle leaves no roots from an earlier call in out.
  out.clear();
  if (Scene* scene = Get()) out.assign(scene->Roots().begin(), scene->Roots().end());
}

}  // namespace Engine
