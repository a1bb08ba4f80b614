#pragma once
// The older kit's pool: the shared contract, plus a template that may be named by an asset address
// and is then loaded on demand.

#include <string>
#include <string_view>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/pool/pool_base.h"
#include "kit/core/pool/pool_element.h"
#include "platform/assets/scene_object_template.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core {

class Pool;
using PoolBase = detail::PoolBase<Pool, InitializedBehaviour, PoolElement>;

class Pool : public PoolBase {
  ENGINE_OBJECT(Pool, "Tellwick.Kit.Core.Pool", PoolBase)
 public:
  // Where the template is loaded from when template_ is missing; empty for none.
  std::string assetAddress;

  static void DeclareFields(Engine::Fields<Pool>& f) {
    f.Add("assetAddress", &Pool::assetAddress);
    Super::DeclareFields(f);
  }

  const std::string& AssetAddress() const { return assetAddress; }

  using Super::Initialize;
  // Loads the template from the address (blocking) and fills likewise.
  Pool* Initialize(std::string_view address, int initialCount = 0, int maxCount = 0);
  Pool* Initialize(const char* address, int initialCount = 0, int maxCount = 0) {
    return Initialize(std::string_view(address ? address : ""), initialCount, maxCount);
  }

 protected:
  void LoadMissingTemplate(bool warn) override;
  void ReleaseLoadedTemplate() override;

 private:
  void LoadTemplateFromAddress();

  Engine::Ref<Engine::SceneObjectTemplate> _loadedTemplate;
};

}  // namespace Tellwick::Kit::Core
