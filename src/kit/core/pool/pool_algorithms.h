#pragma once
// The pool and registry algorithms both kit generations share. PoolT, ElementT and ManagerT are one
// kit's Pool, PoolElement and PoolManager; they expose the same fields under the same names.
// Included by the kits' .cpp files only.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflection/clone.h"

namespace Tellwick::Kit::Core::detail {

inline constexpr std::string_view kInactiveStartName = "-- Inactive Start --";
inline constexpr std::string_view kPoolManagerName = "POOL MANAGER";
inline constexpr std::string_view kPoolManagerKey = "main";

template <class ElementT>
Engine::SceneObject* ObjectOf(const Engine::Ref<ElementT>& element) {
  ElementT* e = element.Get();
  Engine::SceneObject* object = e ? e->GetSceneObject() : nullptr;
  return Engine::IsAlive(object) ? object : nullptr;
}

template <class PoolT>
void EnsureInitialized(PoolT& pool) {
  if (!pool.isInitialized()) pool.Initialize(false);
}

// An inactive holder under the pool: clones made inside it do not come alive while being set up.
template <class PoolT>
Engine::Transform* CreateInactiveStart(PoolT& pool) {
  Engine::SceneObject* holder = Engine::SceneObject::Create(kInactiveStartName, pool.GetTransform());
  holder->SetActive(false);
  pool.inactiveStart = holder->GetTransform();
  return holder->GetTransform();
}

template <class PoolT>
void DropMissing(PoolT& pool) {
  std::erase_if(pool.poolElements, [](const auto& element) { return ObjectOf(element) == nullptr; });
}

// Null when there is no template to clone.
template <class ElementT, class PoolT>
ElementT* AddClone(PoolT& pool) {
  EnsureInitialized(pool);
  const Engine::SceneObject* original = pool.template_.Get();
  if (!original) return nullptr;
  Engine::Transform* holder = pool.inactiveStart.Get();
  if (!holder) holder = CreateInactiveStart(pool);
  Engine::SceneObject* clone = Engine::Clone(original, holder, false);
  if (!clone) return nullptr;
  ElementT* element = clone->GetComponent<ElementT>();
  if (!element) element = clone->AddComponent<ElementT>();
  clone->SetActive(false);
  std::string name = clone->GetName();
  name += ' ';
  name += std::to_string(pool.idCounter);
  clone->SetName(name);
  element->pool = &pool;
  pool.poolElements.emplace_back(element);
  ++pool.idCounter;
  clone->GetTransform()->SetParent(pool.GetTransform(), false);
  return element;
}

template <class ElementT, class PoolT>
void Fill(PoolT& pool, int amount) {
  while (static_cast<int>(pool.poolElements.size()) < amount)
    if (!AddClone<ElementT>(pool)) return;  // without a template nothing can be added
}

// Steps after the missing elements are dropped: the first free clone, else the one requested
// longest ago when recycling at the limit, else a new clone.
template <class ElementT, class PoolT>
ElementT* Choose(PoolT& pool, bool recycle) {
  if (pool.poolElements.empty()) AddClone<ElementT>(pool);
  for (const auto& entry : pool.poolElements) {
    ElementT* element = entry.Get();
    if (!element->reserved && !element->GetSceneObject()->IsActiveSelf()) return element;
  }
  const int count = static_cast<int>(pool.poolElements.size());
  if (recycle && pool.maxCount > 0 && count >= pool.maxCount) {
    ElementT* oldest = nullptr;
    for (const auto& entry : pool.poolElements) {
      ElementT* element = entry.Get();
      if (!oldest || element->lastRequestTime < oldest->lastRequestTime) oldest = element;
    }
    return oldest;
  }
  return AddClone<ElementT>(pool);
}

template <class ElementT>
Engine::SceneObject* HandOut(ElementT* element, bool enableObject) {
  if (!element) return nullptr;
  Engine::SceneObject* object = element->GetSceneObject();
  object->SetActive(enableObject);
  element->lastRequestTime = Engine::Time::GameTime();
  element->reserved = true;
  return object;
}

template <class ElementT, class PoolT>
void Return(PoolT& pool, Engine::SceneObject* object) {
  if (!Engine::IsAlive(object)) return;
  ElementT* element = object->GetComponent<ElementT>();
  if (!element) return;
  const bool ours = std::any_of(pool.poolElements.begin(), pool.poolElements.end(),
                                [element](const auto& entry) { return entry.Get() == element; });
  if (!ours) return;
  Engine::Transform* home = element->pool ? element->pool->GetTransform() : pool.GetTransform();
  object->GetTransform()->SetParent(home, true);
  object->SetActive(false);
  element->reserved = false;
}

template <class PoolT>
void SetAllActive(PoolT& pool, bool active) {
  for (const auto& entry : pool.poolElements)
    if (Engine::SceneObject* object = ObjectOf(entry)) object->SetActive(active);
}

// Pulls every clone that is no longer alive in the hierarchy back under the pool.
template <class PoolT>
void Housekeeping(PoolT& pool) {
  const Engine::SceneObject* original = pool.template_.Get();
  if (!original) return;
  Engine::Transform* home = pool.GetTransform();
  for (std::size_t i = 0; i < pool.poolElements.size();) {
    Engine::SceneObject* object = ObjectOf(pool.poolElements[i]);
    if (!object) {
      Engine::Log::Warning(&pool, "Missing object in pool {0}!", original->GetName());
      pool.poolElements.erase(pool.poolElements.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!object->IsActiveInHierarchy()) {
      object->SetActive(false);
      object->GetTransform()->SetParent(home, true);
    }
    ++i;
  }
}

template <class PoolT>
void Clear(PoolT& pool) {
  // Taken out first: a destruction hook may reach back into the list.
  auto elements = std::move(pool.poolElements);
  pool.poolElements.clear();
  for (const auto& entry : elements)
    if (Engine::SceneObject* object = ObjectOf(entry)) Engine::Destroy(object);
}

// A clone that goes with its scene's unload is no fault of anyone's: the pool drops it quietly, so
// its housekeeping warns only about clones destroyed by other code.
template <class PoolT, class ElementT>
void ForgetIfSceneUnloading(ElementT& element) {
  PoolT* owner = element.pool.Get();
  const Engine::SceneObject* object = element.GetSceneObject();
  const Engine::Scene* scene = object ? object->GetScene() : nullptr;
  if (!owner || !scene || !scene->IsUnloading()) return;
  auto& list = owner->poolElements;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&element](const auto& entry) { return entry.Get() == &element; }),
             list.end());
}

template <class PoolT>
std::vector<Engine::SceneObject*> GetMany(PoolT& pool, int amount, bool enableObject, bool recycle) {
  std::vector<Engine::SceneObject*> objects;
  objects.reserve(static_cast<std::size_t>(std::max(amount, 0)));
  for (int i = 0; i < amount; ++i) objects.push_back(pool.Get(enableObject, recycle));
  return objects;
}

// ----- registry ---------------------------------------------------------------------------------

template <class ManagerT>
ManagerT* ManagerInstance(Engine::Ref<ManagerT>& instance) {
  if (ManagerT* current = instance.Get()) return current;
  if (auto* found = Engine::FindFirstOfType<ManagerT>()) {
    instance = found;
    return found;
  }
  Engine::SceneObject* object = Engine::SceneObject::Create(kPoolManagerName);
  ManagerT* created = object->template AddComponent<ManagerT>();
  instance = created;
  created->key = std::string(kPoolManagerKey);
  return created;
}

// Whether every object from object up to (not including) top is active itself. The engine updates
// the hierarchy state of descendants only after their parent's hooks, so a manager initializing
// in its creation hook cannot ask its descendants directly.
inline bool ActiveBelow(const Engine::SceneObject* object, const Engine::SceneObject* top) {
  for (const Engine::Transform* t = object->GetTransform(); t && t->GetSceneObject() != top;
       t = t->GetParent())
    if (!t->GetSceneObject()->IsActiveSelf()) return false;
  return true;
}

template <class PoolT, class ManagerT>
void InitializeManager(ManagerT& manager, Engine::Ref<ManagerT>& instance) {
  std::vector<PoolT*> found;
  Engine::SceneObject* own = manager.GetSceneObject();
  own->GetComponentsInChildren(found, true);
  std::erase_if(found, [own](PoolT* pool) { return !ActiveBelow(pool->GetSceneObject(), own); });
  manager.pools.assign(found.begin(), found.end());
  for (PoolT* pool : found) pool->Fill();
  if (manager.initializeAsActive) instance = &manager;
}

template <class PoolT, class ManagerT>
PoolT* FindPool(const ManagerT& manager, const Engine::SceneObject* original) {
  for (const auto& entry : manager.pools)
    if (PoolT* pool = entry.Get(); pool && pool->template_.Get() == original) return pool;
  return nullptr;
}

template <class PoolT, class ManagerT>
PoolT* AddPool(ManagerT& manager, const Engine::SceneObject* original, int maxCount, int initialAmount) {
  if (!Engine::IsAlive(original)) return nullptr;
  if (PoolT* existing = FindPool<PoolT>(manager, original)) {
    existing->maxCount = maxCount;
    existing->Fill(initialAmount);
    return existing;
  }
  PoolT* pool = manager.GetSceneObject()->template AddComponent<PoolT>();
  if (!pool) return nullptr;
  pool->Initialize(original, initialAmount, maxCount);
  manager.pools.emplace_back(pool);
  return pool;
}

template <class PoolT, class ManagerT>
PoolT* AddExisting(ManagerT& manager, PoolT* pool) {
  if (!Engine::IsAlive(pool)) return nullptr;
  const bool listed = std::any_of(manager.pools.begin(), manager.pools.end(),
                                  [pool](const auto& entry) { return entry.Get() == pool; });
  if (!listed) manager.pools.emplace_back(pool);
  return pool;
}

template <class PoolT, class ManagerT>
PoolT* GetPool(ManagerT& manager, const Engine::SceneObject* original) {
  if (!Engine::IsAlive(original)) return nullptr;
  if (PoolT* pool = FindPool<PoolT>(manager, original)) return pool;
  Engine::Log::Info(&manager, "Created pool for object {0}", original->GetName());
  return AddPool<PoolT>(manager, original, 0, 0);
}

template <class ManagerT>
void ClearManager(ManagerT& manager) {
  for (const auto& entry : manager.pools) {
    if (auto* pool = entry.Get()) {
      pool->Clear();
      Engine::Destroy(pool);
    }
  }
  manager.pools.clear();
}

template <class ManagerT>
void DisposeManager(ManagerT& manager) {
  for (const auto& entry : manager.pools)
    if (auto* pool = entry.Get()) pool->Dispose();
  Engine::Destroy(&manager);
}

}  // namespace Tellwick::Kit::Core::detail
