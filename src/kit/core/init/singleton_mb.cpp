/*
 * Keeps one list of singletons for the whole kit, in registration order. Reading, adding and
 * removing each drop the entries whose object is gone.
 */
#include "kit/core/init/singleton_mb.h"

#include <algorithm>

namespace Tellwick::Kit::Core {

std::vector<Engine::Ref<SingletonMb<>>>& SingletonMb<>::_singletons() {
  // Built on first use, so it does not depend on the order of static initialization.
  static std::vector<Engine::Ref<SingletonMb>> registry;
  return registry;
}

const std::vector<Engine::Ref<SingletonMb<>>>& SingletonMb<>::Singletons() {
  auto& registry = _singletons();
  std::erase_if(registry, [](const Engine::Ref<SingletonMb>& entry) { return !entry; });
  // This is the list itself: registering or unregistering while looping over it can invalidate the
  // loop.
  return registry;
}

void SingletonMb<>::Register(SingletonMb* singleton) {
  auto& registry = _singletons();
  std::erase_if(registry, [](const Engine::Ref<SingletonMb>& entry) { return !entry; });
  auto same = [singleton](const Engine::Ref<SingletonMb>& entry) { return entry.Get() == singleton; };
  // A singleton registered again keeps its first place.
  if (std::none_of(registry.begin(), registry.end(), same)) registry.emplace_back(singleton);
}

void SingletonMb<>::Unregister(SingletonMb* singleton) {
  std::erase_if(_singletons(), [singleton](const Engine::Ref<SingletonMb>& entry) {
    return !entry || entry.Get() == singleton;
  });
}

}  // namespace Tellwick::Kit::Core
