#pragma once
// Finds the time wrappers on its own object by their name.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "kit/core/time/time_wrapper_controller.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class TimeWrapperManager : public Engine::Behaviour {
  ENGINE_OBJECT(TimeWrapperManager, "Tellwick.Kit.Core.TimeWrapperManager", Engine::Behaviour)
 public:
  std::map<std::string, Engine::Ref<TimeWrapperController>, std::less<>> timeWrappers;

  // The registry in use: the last one created that is still alive.
  static TimeWrapperManager* Instance() { return _instance.Get(); }
  // Null for a name that is not registered, or whose wrapper was destroyed.
  TimeWrapperController* GetTimeWrapper(std::string_view name) const;

  // Becomes the instance and registers every wrapper on its object (sub wrappers too) in component
  // order. Of two wrappers with one name the first keeps it; the second is reported.
  void OnCreate() override;

 private:
  static Engine::Ref<TimeWrapperManager> _instance;
};

}  // namespace Tellwick::Kit::Core
