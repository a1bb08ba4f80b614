#pragma once
// Scene objects: a name, active flag, layer, tag, a transform and a list of components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
  ENGINE_OBJECT(SceneObject, "Engine.SceneObject", Object)
 public:
  SceneObject();
  ~SceneObject() override;

  // A new active object at the root of the active scene (or of the given scene).
  static SceneObject* Create(std::string_view name, Scene* scene = nullptr);
  // A new active object under a parent, at the parent's origin.
  static SceneObject* Create(std::string_view name, Transform* parent);

  Transform* GetTransform() const { return _transform; }
  Scene* GetScene() const { return _scene; }

  bool IsActiveSelf() const { return _activeSelf; }
  bool IsActiveInHierarchy() const { return _activeInHierarchy; }
  // Runs enable/disable (and first-time creation) hooks for the subtree whose state changes.
  void SetActive(bool active);

  int GetLayer() const { return _layer; }
  void SetLayer(int layer);
  const std::string& GetTag() const { return _tag; }
  void SetTag(std::string_view tag) { _tag = tag; }
  bool HasTag(std::string_view tag) const { return _tag == tag; }

  // Adds a component; on an active object its creation and enable hooks run at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);
  // Adds a component found by type name; null (and an error log) for an unknown type.
  Component* AddComponent(std::string_view typeName);

  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : _components)
      if (c->IsAlive() && c->GetType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
  }
  // This object first, then its children depth-first; inactive objects only when asked.
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(T::StaticType(), includeInactive, &out, [](void* list, Component* c) {
      static_cast<std::vector<T*>*>(list)->push_back(static_cast<T*>(c));
    });
  }
  // This object first, then its ancestors.
  Component* GetComponentInParent(const TypeInfo& type) const;
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParent(T::StaticType()));
  }
  const std::vector<std::unique_ptr<Component>>& GetComponentList() const { return _components; }

 private:
  friend class Runtime;
  friend class Transform;
  void CollectInChildren(const TypeInfo& type, bool includeInactive, void* out,
                         void (*push)(void* out, Component* component)) const;

  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyQueued = false;
  std::size_t _ownerIndex = 0;
};

template <class T>
T* Component::GetComponent() const {
  return _sceneObject ? _sceneObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _sceneObject ? _sceneObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return _sceneObject ? _sceneObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
