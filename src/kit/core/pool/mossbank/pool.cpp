#include "kit/core/pool/mossbank/pool.h"

#include "kit/core/pool/pool_algorithms.h"

namespace Mossbank::Kit::Core {

namespace detail = Tellwick::Kit::Core::detail;

void Pool::Initialization() { detail::CreateInactiveStart(*this); }

Pool* Pool::Initialize(const Engine::SceneObject* original, int initialCount, int maxCount) {
  detail::EnsureInitialized(*this);
  template_.SetObject(original);
  this->maxCount = maxCount;
  Fill(initialCount);
  return this;
}

Engine::SceneObject* Pool::Get(bool enableObject, bool recycle) {
  detail::EnsureInitialized(*this);
  detail::DropMissing(*this);
  return detail::HandOut(detail::Choose<PoolElement>(*this, recycle), enableObject);
}

std::vector<Engine::SceneObject*> Pool::Get(int amount, bool enableObject, bool recycle) {
  return detail::GetMany(*this, amount, enableObject, recycle);
}

Pool* Pool::Fill(int amount) {
  detail::Fill<PoolElement>(*this, amount);
  return this;
}

void Pool::Return(Engine::SceneObject* object) { detail::Return<PoolElement>(*this, object); }

void Pool::SetAllActive(bool active) { detail::SetAllActive(*this, active); }

void Pool::Clear() { detail::Clear(*this); }

void Pool::Dispose() {
  if (_disposed) return;
  _disposed = true;
  Clear();
  Engine::Destroy(this);
}

void Pool::OnAfterFrame() {
  Super::OnAfterFrame();
  detail::Housekeeping(*this);
}

void Pool::OnDestroyed() {
  Super::OnDestroyed();
  Dispose();
}

}  // namespace Mossbank::Kit::Core
