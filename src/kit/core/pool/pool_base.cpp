/*
 * Defines the members that both kits' pools and registries share, mostly as thin forwards that
 * pass the derived object to free function templates. A request to the registry finds or creates
 * the template's pool, and that pool then chooses a clone and hands it out. Pools initialize on
 * demand, so code may use one before its normal set-up has run. The explicit instantiations at the
 * end produce the code for each kit.
 */
#include "kit/core/pool/pool_base.h"

#include "kit/core/pool/mossbank/pool_manager.h"
#include "kit/core/pool/pool_algorithms.h"
#include "kit/core/pool/pool_manager.h"

namespace Tellwick::Kit::Core::detail {

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::Initialization() {
  CreateInactiveStart(Me());
  // The base hook does nothing, so a pool can leave set-up without a template; Get calls the hook
  // again before it hands anything out.
  if (!template_) LoadMissingTemplate(false);
}

template <class Self, class Behaviour, class ElementT>
Self* PoolBase<Self, Behaviour, ElementT>::Initialize(const Engine::SceneObject* original, int initialCount,
                                                      int maxCount) {
  // Must come first: set-up calls the load hook while the template is missing, so assigning
  // original earlier would change what set-up does.
  EnsureInitialized(Me());
  template_.SetObject(original);
  this->maxCount = maxCount;
  // initialCount is a total, not an addition: a pool already holding 3 clones and given 5 gains 2.
  // It may also exceed maxCount.
  return Fill(initialCount);
}

template <class Self, class Behaviour, class ElementT>
Engine::SceneObject* PoolBase<Self, Behaviour, ElementT>::Get(bool enableObject, bool recycle) {
  EnsureInitialized(Me());
  // Missing entries go before Choose runs, so the choice is made among the clones that remain.
  DropMissing(Me());
  if (!template_) LoadMissingTemplate(true);
  return HandOut(Choose<ElementT>(Me(), recycle), enableObject);
}

// The argument's type selects the overload: Get(5) returns five results, while Get(true) returns
// one object.
template <class Self, class Behaviour, class ElementT>
std::vector<Engine::SceneObject*> PoolBase<Self, Behaviour, ElementT>::Get(int amount, bool enableObject,
                                                                           bool recycle) {
  return GetMany(Me(), amount, enableObject, recycle);
}

template <class Self, class Behaviour, class ElementT>
Self* PoolBase<Self, Behaviour, ElementT>::Fill(int amount) {
  // The qualification is needed: inside the class, plain Fill finds the member and hides the free
  // function. Return, SetAllActive, Clear and GetPool do the same.
  detail::Fill<ElementT>(Me(), amount);
  return &Me();
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::Return(Engine::SceneObject* object) {
  detail::Return<ElementT>(Me(), object);
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::SetAllActive(bool active) {
  detail::SetAllActive(Me(), active);
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::Clear() {
  detail::Clear(Me());
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::Dispose() {
  if (_disposed) return;
  // Set before the teardown because OnDestroyed calls Dispose too; the second call then returns at
  // once.
  _disposed = true;
  Clear();
  // Follows Clear, so the clones are given up before the template they were made from.
  ReleaseLoadedTemplate();
  Engine::Destroy(this);
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  Housekeeping(Me());
}

template <class Self, class Behaviour, class ElementT>
void PoolBase<Self, Behaviour, ElementT>::OnDestroyed() {
  Behaviour::OnDestroyed();
  // Covers a pool destroyed without a call to Dispose, which still has clones and perhaps a loaded
  // template to give up.
  Dispose();
}

// Each instantiation has its own static, so the two kits never share a registry.
template <class Self, class Behaviour, class PoolT>
Engine::Ref<Self> PoolManagerBase<Self, Behaviour, PoolT>::instance;

template <class Self, class Behaviour, class PoolT>
Self* PoolManagerBase<Self, Behaviour, PoolT>::Instance() {
  return ManagerInstance(instance);
}

template <class Self, class Behaviour, class PoolT>
void PoolManagerBase<Self, Behaviour, PoolT>::Initialization() {
  InitializeManager<PoolT>(Me(), instance);
}

template <class Self, class Behaviour, class PoolT>
PoolT* PoolManagerBase<Self, Behaviour, PoolT>::GetPool(const Engine::SceneObject* original) {
  return detail::GetPool<PoolT>(Me(), original);
}

// The counts are in the opposite order to the pool's Initialize: Add(original, 10, 3) means a
// maxCount of 10 and 3 clones at the start.
template <class Self, class Behaviour, class PoolT>
PoolT* PoolManagerBase<Self, Behaviour, PoolT>::Add(const Engine::SceneObject* original, int maxCount,
                                                    int initialAmount) {
  return AddPool<PoolT>(Me(), original, maxCount, initialAmount);
}

template <class Self, class Behaviour, class PoolT>
PoolT* PoolManagerBase<Self, Behaviour, PoolT>::Add(PoolT* pool) {
  return AddExisting(Me(), pool);
}

template <class Self, class Behaviour, class PoolT>
Engine::SceneObject* PoolManagerBase<Self, Behaviour, PoolT>::Get(const Engine::SceneObject* original,
                                                                  bool setActive) {
  PoolT* pool = GetPool(original);
  return pool ? pool->Get(setActive, false) : nullptr;
}

template <class Self, class Behaviour, class PoolT>
void PoolManagerBase<Self, Behaviour, PoolT>::Clear() {
  ClearManager(Me());
}

template <class Self, class Behaviour, class PoolT>
void PoolManagerBase<Self, Behaviour, PoolT>::Dispose() {
  DisposeManager(Me());
}

// Other source files see only the declarations in the header, so a further kit needs its own pair
// of instantiations here to link.
template class PoolBase<Pool, InitializedBehaviour, PoolElement>;
template class PoolManagerBase<PoolManager, InitializedBehaviour, Pool>;
template class PoolBase<Mossbank::Kit::Core::Pool, Mossbank::Kit::Core::InitializedBehaviour,
                        Mossbank::Kit::Core::PoolElement>;
template class PoolManagerBase<Mossbank::Kit::Core::PoolManager, Mossbank::Kit::Core::InitializedBehaviour,
                               Mossbank::Kit::Core::Pool>;

}  // namespace Tellwick::Kit::Core::detail
