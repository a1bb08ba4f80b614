#pragma once
// The pool, pool element and registry both kit generations share: fields, hand-out, housekeeping
// and the registry's lookups. Each kit derives its Pool, PoolElement and PoolManager from these
// over its own InitializedBehaviour and adds only what it does differently. The members are
// defined in pool_base.cpp for the two kits' classes.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core::detail {

// Added to the root of every pooled clone: which pool made it, when it was last handed out, and
// whether it is in use. Disabling the clone's object makes it free again.
template <class Self, class PoolT>
class PoolElementBase : public Engine::Behaviour {
 public:
  Engine::Ref<PoolT> pool;
  // Game time of the last hand-out, seconds.
  float lastRequestTime = 0.0f;
  // From hand-out until the clone's object is disabled or returned.
  bool reserved = false;

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<Engine::Ref<PoolT>>("pool", &PoolElementBase::pool);
    f.template Add<float>("lastRequestTime", &PoolElementBase::lastRequestTime);
    f.template Add<bool>("reserved", &PoolElementBase::reserved);
  }

  void OnDisabled() override {
    Behaviour::OnDisabled();
    reserved = false;
  }
};

// Clones of one template object, handed out and taken back by deactivation: a clone is free when it
// is not reserved and its own object is inactive. After each frame's updates the pool pulls every
// clone that is no longer alive in the hierarchy back under itself.
template <class Self, class Behaviour, class ElementT>
class PoolBase : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -100;

  // The object that is cloned ("template" in authored data).
  Engine::Ref<Engine::SceneObject> template_;
  // 0: no limit. Otherwise the size at which Get recycles (when asked to) and the fill level.
  int maxCount = 0;
  // Every clone made by this pool, in creation order.
  std::vector<Engine::Ref<ElementT>> poolElements;
  // Inactive holder under the pool in which new clones are made.
  Engine::Ref<Engine::Transform> inactiveStart;
  // Running number appended to clone names.
  int idCounter = 0;

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<Engine::Ref<Engine::SceneObject>>("template", &PoolBase::template_);
    f.template Add<int>("maxCount", &PoolBase::maxCount);
    f.template Add<std::vector<Engine::Ref<ElementT>>>("poolElements", &PoolBase::poolElements);
    f.template Add<Engine::Ref<Engine::Transform>>("inactiveStart", &PoolBase::inactiveStart);
    f.template Add<int>("idCounter", &PoolBase::idCounter);
  }

  Engine::SceneObject* Template() const { return template_.Get(); }
  int MaxCount() const { return maxCount; }
  void MaxCount(int value) { maxCount = value; }

  using Behaviour::Initialize;
  // Sets up a pool in code, initializing it first when needed.
  Self* Initialize(const Engine::SceneObject* original, int initialCount = 0, int maxCount = 0);

  // A clone, made active or left inactive. Null only when there is no template to clone.
  Engine::SceneObject* Get(bool enableObject = true, bool recycle = false);
  // amount calls of Get, in order.
  std::vector<Engine::SceneObject*> Get(int amount, bool enableObject = true, bool recycle = false);
  // The first T on the handed-out object or below it, inactive ones included.
  template <class T>
  T* Get(bool enableObject = true, bool recycle = false) {
    Engine::SceneObject* object = Get(enableObject, recycle);
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
  }
  // The T on the root of each handed-out object; position is accepted and not used.
  template <class T>
  std::vector<T*> Get(int amount, bool enableObject = true, bool recycle = false,
                      std::optional<Engine::Vector3> position = std::nullopt) {
    std::vector<T*> found;
    for (Engine::SceneObject* object : Get(amount, enableObject, recycle))
      found.push_back(object ? object->GetComponent<T>() : nullptr);
    return found;
  }

  // Adds clones until the pool holds amount; maxCount does not limit it.
  Self* Fill(int amount);
  Self* Fill() { return Fill(maxCount); }
  // Puts one of this pool's clones back: under the pool, inactive, not reserved.
  void Return(Engine::SceneObject* object);
  void SetAllActive(bool active);
  // Destroys every clone (at the end of the frame).
  void Clear();
  // Clears, gives back what ReleaseLoadedTemplate holds, and destroys this pool.
  void Dispose();

  void OnAfterFrame() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;
  // Called while template_ is missing, at set-up (warn false) and before a hand-out (warn true).
  virtual void LoadMissingTemplate(bool warn) {}
  virtual void ReleaseLoadedTemplate() {}

 private:
  Self& Me() { return static_cast<Self&>(*this); }

  bool _disposed = false;
};

// The scene-wide registry of pools: finds or creates the pool for a template and hands out its
// clones. Created on demand as "POOL MANAGER" when the scenes hold none; each kit has its own.
template <class Self, class Behaviour, class PoolT>
class PoolManagerBase : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -100;

  // Makes this manager the instance when it initializes.
  bool initializeAsActive = true;
  std::string key;
  std::vector<Engine::Ref<PoolT>> pools;

  static void DeclareFields(Engine::Fields<Self>& f) {
    f.template Add<bool>("initializeAsActive", &PoolManagerBase::initializeAsActive);
    f.template Add<std::string>("key", &PoolManagerBase::key);
    f.template Add<std::vector<Engine::Ref<PoolT>>>("pools", &PoolManagerBase::pools);
  }

  // The registry in use: the instance, else a loaded manager, else a new "POOL MANAGER".
  static Self* Instance();
  std::vector<Engine::Ref<PoolT>>& Pools() { return pools; }

  // The first pool of this template, or a new one (logged).
  PoolT* GetPool(const Engine::SceneObject* original);
  // Null for a missing template. An existing pool of the template takes maxCount and is filled.
  PoolT* Add(const Engine::SceneObject* original, int maxCount = 0, int initialAmount = 0);
  // Appended once.
  PoolT* Add(PoolT* pool);

  // All hand out through the template's pool without recycling.
  Engine::SceneObject* Get(const Engine::SceneObject* original, bool setActive = true);
  template <class T>
  T* Get(const Engine::SceneObject* original, bool setActive = true) {
    PoolT* pool = GetPool(original);
    return pool ? pool->template Get<T>(setActive, false) : nullptr;
  }
  template <class T>
  std::vector<T*> Get(const Engine::SceneObject* original, int amount, bool setActive = true) {
    PoolT* pool = GetPool(original);
    return pool ? pool->template Get<T>(amount, setActive, false) : std::vector<T*>{};
  }
  // Clears and destroys every pool.
  void Clear();
  // Disposes every pool, then destroys this manager.
  void Dispose();

 protected:
  void Initialization() override;

 private:
  Self& Me() { return static_cast<Self&>(*this); }

  static Engine::Ref<Self> instance;
};

}  // namespace Tellwick::Kit::Core::detail
