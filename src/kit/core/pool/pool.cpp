/*
 * Loads a pool's template from an asset address and keeps a reference to what was loaded, so that
 * it can be released on reload or clean-up. A template set by other means is not recorded there.
 */
#include "kit/core/pool/pool.h"

#include "kit/core/pool/pool_algorithms.h"
#include "kit/core/pool/template_address.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

void Pool::LoadTemplateFromAddress() {
  Engine::SceneObjectTemplate* previous = _loadedTemplate.Get();
  Engine::SceneObjectTemplate* loaded = LoadTemplate(assetAddress);
  _loadedTemplate = loaded;
  // A failed load clears the template too, and without one AddClone adds nothing.
  template_ = loaded ? loaded->Root() : nullptr;
  // Released after the new load, so reloading the same address never drops the asset in between.
  if (previous) ReleaseTemplate(previous);
}

void Pool::LoadMissingTemplate(bool warn) {
  // Without an address the template stays missing, and no warning is logged here.
  if (assetAddress.empty()) return;
  LoadTemplateFromAddress();
  if (warn)
    Engine::Log::Warning(this,
                         "Template of pool '{0}' was missing and has been loaded from its asset address {1}",
                         GetSceneObject()->GetName(), assetAddress);
}

void Pool::ReleaseLoadedTemplate() {
  ReleaseTemplate(_loadedTemplate.Get());
  _loadedTemplate = nullptr;
}

Pool* Pool::Initialize(std::string_view address, int initialCount, int maxCount) {
  detail::EnsureInitialized(*this);
  assetAddress = std::string(address);
  LoadTemplateFromAddress();
  // The parameter hides the field, hence this->. With 0 there is no limit, since Choose recycles
  // only when maxCount is above 0.
  this->maxCount = maxCount;
  return Fill(initialCount);
}

}  // namespace Tellwick::Kit::Core
