#include "kit/core/pool/pool.h"

#include "kit/core/pool/pool_algorithms.h"
#include "kit/core/pool/template_address.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

void Pool::Initialization() {
  detail::CreateInactiveStart(*this);
  if (!assetAddress.empty() && !template_) LoadTemplateFromAddress();
}

void Pool::LoadTemplateFromAddress() {
  Engine::SceneObjectTemplate* previous = _loadedTemplate.Get();
  Engine::SceneObjectTemplate* loaded = LoadTemplate(assetAddress);
  _loadedTemplate = loaded;
  template_ = loaded ? loaded->Root() : nullptr;
  // Released after the new load, so reloading the same address never drops the asset in between.
  if (previous) ReleaseTemplate(previous);
}

Pool* Pool::Initialize(const Engine::SceneObject* original, int initialCount, int maxCount) {
  detail::EnsureInitialized(*this);
  template_.SetObject(original);
  this->maxCount = maxCount;
  Fill(initialCount);
  return this;
}

Pool* Pool::Initialize(std::string_view address, int initialCount, int maxCount) {
  detail::EnsureInitialized(*this);
  assetAddress = std::string(address);
  LoadTemplateFromAddress();
  this->maxCount = maxCount;
  Fill(initialCount);
  return this;
}

Engine::SceneObject* Pool::Get(bool enableObject, bool recycle) {
  detail::EnsureInitialized(*this);
  detail::DropMissing(*this);
  if (!template_ && !assetAddress.empty()) {
    LoadTemplateFromAddress();
    Engine::Log::Warning(this,
                         "Template of pool '{0}' was missing and has been loaded from its asset address {1}",
                         GetSceneObject()->GetName(), assetAddress);
  }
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
  ReleaseTemplate(_loadedTemplate.Get());
  _loadedTemplate = nullptr;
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

}  // namespace Tellwick::Kit::Core
