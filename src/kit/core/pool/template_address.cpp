/*
 * Compares, loads and releases templates by asset address through the current store.
 */
#include "kit/core/pool/template_address.h"

#include "platform/assets/asset_store.h"

namespace Tellwick::Kit::Core {

std::string AddressIdentifier(std::string_view address) {
  std::string path;
  if (Engine::AssetStore::Current().Resolve(address, path)) return path;
  return std::string(address);
}

bool SameAddress(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // An alias matches the path it resolves to, even if that path does not itself resolve; two
  // different unresolved addresses never match.
  return AddressIdentifier(a) == AddressIdentifier(b);
}

Engine::SceneObjectTemplate* LoadTemplate(std::string_view address) {
  if (address.empty()) return nullptr;
  return Engine::AssetStore::Current().Load<Engine::SceneObjectTemplate>(address);
}

void ReleaseTemplate(Engine::SceneObjectTemplate* loaded) {
  // Skips a template that is no longer alive.
  if (Engine::IsAlive(loaded)) Engine::AssetStore::Current().Release(loaded);
}

}  // namespace Tellwick::Kit::Core
