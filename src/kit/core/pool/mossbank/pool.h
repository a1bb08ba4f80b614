#pragma once
// The newer kit's pool: clones of one template object, handed out and taken back by deactivation,
// with the older kit's contract minus templates named by address.

#include <optional>
#include <vector>

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/pool/mossbank/pool_element.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace Mossbank::Kit::Core {

class Pool : public InitializedBehaviour {
  ENGINE_OBJECT(Pool, "Mossbank.Kit.Core.Pool", InitializedBehaviour)
 public:
  static constexpr int kExecutionOrder = -100;

  // The object that is cloned ("template" in authored data); it must be set before Get.
  Engine::Ref<Engine::SceneObject> template_;
  // 0: no limit. Otherwise the size at which Get recycles (when asked to) and the fill level.
  int maxCount = 0;
  // Every clone made by this pool, in creation order.
  std::vector<Engine::Ref<PoolElement>> poolElements;
  // Inactive holder under the pool in which new clones are made.
  Engine::Ref<Engine::Transform> inactiveStart;
  // Running number appended to clone names.
  int idCounter = 0;

  static void DeclareFields(Engine::Fields<Pool>& f) {
    f.Add("template", &Pool::template_);
    f.Add("maxCount", &Pool::maxCount);
    f.Add("poolElements", &Pool::poolElements);
    f.Add("inactiveStart", &Pool::inactiveStart);
    f.Add("idCounter", &Pool::idCounter);
  }

  Engine::SceneObject* Template() const { return template_.Get(); }
  int MaxCount() const { return maxCount; }
  void MaxCount(int value) { maxCount = value; }

  using InitializedBehaviour::Initialize;
  // Sets up a pool in code, initializing it first when needed.
  Pool* Initialize(const Engine::SceneObject* original, int initialCount = 0, int maxCount = 0);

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
  Pool* Fill(int amount);
  Pool* Fill() { return Fill(maxCount); }
  // Puts one of this pool's clones back: under the pool, inactive, not reserved.
  void Return(Engine::SceneObject* object);
  void SetAllActive(bool active);
  // Destroys every clone (at the end of the frame).
  void Clear();
  // Clears and destroys this pool.
  void Dispose();

  void OnAfterFrame() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  bool _disposed = false;
};

}  // namespace Mossbank::Kit::Core
