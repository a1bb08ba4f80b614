#pragma once
// The singleton contract both kit generations share. Each kit's SingletonMb<> is a
// SingletonRegistry over that kit's InitializedBehaviour (so each kit keeps its own registry), and
// each SingletonMb<T> a PublishedSingleton over that SingletonMb<>.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core::detail {

template <class Behaviour>
class SingletonRegistry : public Behaviour {
 public:
  // The first live registry member that is a U, or null.
  template <class U>
  static U* GetInstance() {
    for (const auto& entry : Singletons())
      if (SingletonRegistry* s = entry.Get(); s && s->GetType().IsA(U::StaticType()))
        return static_cast<U*>(s);
    return nullptr;
  }
  // Live singletons in the order they registered; destroyed ones are dropped on the way.
  static const std::vector<Engine::Ref<SingletonRegistry>>& Singletons() {
    auto& registry = _singletons();
    std::erase_if(registry, [](const Engine::Ref<SingletonRegistry>& entry) { return !entry; });
    return registry;
  }

 protected:
  static void Register(SingletonRegistry* singleton) {
    auto& registry = _singletons();
    std::erase_if(registry, [](const Engine::Ref<SingletonRegistry>& entry) { return !entry; });
    auto same = [singleton](const Engine::Ref<SingletonRegistry>& entry) { return entry.Get() == singleton; };
    if (std::none_of(registry.begin(), registry.end(), same)) registry.emplace_back(singleton);
  }
  static void Unregister(SingletonRegistry* singleton) {
    std::erase_if(_singletons(), [singleton](const Engine::Ref<SingletonRegistry>& entry) {
      return !entry || entry.Get() == singleton;
    });
  }

 private:
  static std::vector<Engine::Ref<SingletonRegistry>>& _singletons() {
    static std::vector<Engine::Ref<SingletonRegistry>> registry;
    return registry;
  }
};

// T is the manager type; Root is its kit's SingletonMb<>.
template <class T, class Root>
class PublishedSingleton : public Root {
 public:
  using Root::GetInstance;

  // The published instance; when unset, the first loaded active object with a T is looked up.
  static T* Instance() {
    if (!instance) instance = Engine::FindFirstOfType<T>();
    return instance.Get();
  }
  // Instance, or a new object named with T's full type name holding a new T.
  static T* LazyInstance() {
    if (T* current = Instance()) return current;
    if (T* found = Engine::FindFirstOfType<T>()) {
      instance = found;
      return found;
    }
    Engine::SceneObject* object = Engine::SceneObject::Create(T::StaticType().FullName());
    instance = object->template AddComponent<T>();
    return instance.Get();
  }
  // A fresh object named with T's short type name, initialized; it becomes the instance.
  static T* New() {
    Engine::SceneObject* object = Engine::SceneObject::Create(std::string(T::StaticType().ShortName()));
    T* created = object->template AddComponent<T>();
    if (created) created->Initialize(false);
    return created;
  }
  static T* GetInstance() {
    if (T* current = Instance()) return current;
    return New();
  }

  // Publishes and registers on every call, then runs the kit's base algorithm.
  void Initialize(bool force = false) override {
    instance = static_cast<T*>(this);
    Engine::Log::Info("{0} initializing.", T::StaticType().FullName());
    Root::Register(this);
    Root::Initialize(force);
  }

  void OnDestroyed() override {
    instance = nullptr;
    Root::Unregister(this);
    Root::OnDestroyed();
  }

 protected:
  static void SetInstance(T* value) { instance = value; }
  void Initialization() override {}

 private:
  static inline Engine::Ref<T> instance;
};

}  // namespace Tellwick::Kit::Core::detail
