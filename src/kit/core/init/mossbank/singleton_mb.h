#pragma once
// The newer kit's singleton base: the same contract as the older kit's, with its own registry.
//
//   class AiManager : public SingletonMb<AiManager> { ENGINE_OBJECT(AiManager, "...", SingletonMb<AiManager>)
//   }; AiManager::Instance();                   // found among the loaded objects, or null
//   AiManager::LazyInstance();               // created on demand
//   SingletonMb<>::GetInstance<AiManager>(); // from the registry
//
// SingletonMb<> (= SingletonMb<void>) is the non-generic base holding the registry.

#include <string>
#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Kit::Core {

template <class T = void>
class SingletonMb;

template <>
class SingletonMb<void> : public InitializedBehaviour {
  ENGINE_OBJECT(SingletonMb, "Mossbank.Kit.Core.SingletonMb", InitializedBehaviour)
 public:
  // The first live registry member that is a U, or null.
  template <class U>
  static U* GetInstance() {
    for (const auto& entry : Singletons())
      if (SingletonMb* s = entry.Get(); s && s->GetType().IsA(U::StaticType())) return static_cast<U*>(s);
    return nullptr;
  }
  // Live singletons in the order they registered; destroyed ones are dropped on the way.
  static const std::vector<Engine::Ref<SingletonMb>>& Singletons();

 protected:
  static void Register(SingletonMb* singleton);
  static void Unregister(SingletonMb* singleton);

 private:
  static std::vector<Engine::Ref<SingletonMb>>& _singletons();
};

template <class T>
class SingletonMb : public SingletonMb<void> {
  ENGINE_OBJECT(SingletonMb, "Mossbank.Kit.Core.SingletonMb<T>", SingletonMb<void>)
 public:
  using SingletonMb<void>::GetInstance;

  // The published instance; when unset, the first loaded active object with a T is looked up.
  static T* Instance() {
    if (!instance) instance = Engine::FindObjectOfType<T>();
    return instance.Get();
  }
  // Instance, or a new object named with T's full type name holding a new T.
  static T* LazyInstance() {
    if (T* current = Instance()) return current;
    if (T* found = Engine::FindObjectOfType<T>()) {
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

  // Publishes and registers on every call, then runs the base algorithm.
  void Initialize(bool force = false) override {
    instance = static_cast<T*>(this);
    Engine::Log::Info("{0} initializing.", T::StaticType().FullName());
    Register(this);
    InitializedBehaviour::Initialize(force);
  }

  void OnDestroyed() override {
    instance = nullptr;
    Unregister(this);
    InitializedBehaviour::OnDestroyed();
  }

 protected:
  static void SetInstance(T* value) { instance = value; }
  void Initialization() override {}

 private:
  static inline Engine::Ref<T> instance;
};

}  // namespace Mossbank::Kit::Core
