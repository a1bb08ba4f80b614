#pragma once
// Clones of one template object, handed out and taken back by deactivation: a clone is free when it
// is not reserved and its own object is inactive. After each frame's updates the pool pulls every
// clone that is no longer alive in the hierarchy back under itself. The template may be named by an
// asset address and is then loaded on demand.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/pool/pool_element.h"
#include "platform/assets/scene_object_template.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core {

class Pool : public InitializedBehaviour {
  ENGINE_OBJECT(Pool, "Tellwick.Kit.Core.Pool", InitializedBehaviour)
 public:
  static constexpr int kExecutionOrder = -100;

  // Where the template is loaded from when template_ is missing; empty for none.
  std::string assetAddress;
  // The object that is cloned ("template" in authored data).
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
    f.Add("assetAddress", &Pool::assetAddress);
    f.Add("template", &Pool::template_);
    f.Add("maxCount", &Pool::maxCount);
    f.Add("poolElements", &Pool::poolElements);
    f.Add("inactiveStart", &Pool::inactiveStart);
    f.Add("idCounter", &Pool::idCounter);
  }

  const std::string& AssetAddress() const { return assetAddress; }
  Engine::SceneObject* Template() const { return template_.Get(); }
  int MaxCount() const { return maxCount; }
  void MaxCount(int value) { maxCount = value; }

  using InitializedBehaviour::Initialize;
  // Sets up a pool in code, initializing it first when needed.
  Pool* Initialize(const Engine::SceneObject* original, int initialCount = 0, int maxCount = 0);
  // Loads the template from the address (blocking) and fills likewise.
  Pool* Initialize(std::string_view address, int initialCount = 0, int maxCount = 0);
  Pool* Initialize(const char* address, int initialCount = 0, int maxCount = 0) {
    return Initialize(std::string_view(address ? address : ""), initialCount, maxCount);
  }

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
  // Clears, gives back a template loaded from the address, and destroys this pool.
  void Dispose();

  void OnAfterFrame() override;
  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  void LoadTemplateFromAddress();

  Engine::Ref<Engine::SceneObjectTemplate> _loadedTemplate;
  bool _disposed = false;
};

}  // namespace Tellwick::Kit::Core
