/*
 * Builds a lookup by name from the wrappers found on its object at creation; a wrapper renamed
 * afterwards stays under its old key.
 */
#include "kit/core/time/time_wrapper_manager.h"

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

Engine::Ref<TimeWrapperManager> TimeWrapperManager::_instance;

TimeWrapperController* TimeWrapperManager::GetTimeWrapper(std::string_view name) const {
  // The map's std::less<> lets find compare a string_view directly, without building a string.
  auto found = timeWrappers.find(name);
  return found != timeWrappers.end() ? found->second.Get() : nullptr;
}

void TimeWrapperManager::OnCreate() {
  Super::OnCreate();
  _instance = this;
  timeWrappers.clear();
  std::vector<TimeWrapperController*> wrappers;
  GetSceneObject()->GetComponents(wrappers);
  for (TimeWrapperController* wrapper : wrappers) {
    // try_emplace leaves an existing entry untouched and reports the clash through second.
    if (!timeWrappers.try_emplace(wrapper->name, wrapper).second)
      Engine::Log::Warning(this, "Time Wrapper name '{0}' is registered already; the later wrapper is not",
                           wrapper->name);
  }
}

}  // namespace Tellwick::Kit::Core
