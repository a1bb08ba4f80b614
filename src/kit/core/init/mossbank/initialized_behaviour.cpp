/*
 * Runs the set-up at once, then logs the owning object's name and tells the listeners.
 */
#include "kit/core/init/mossbank/initialized_behaviour.h"

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Kit::Core {

void InitializedBehaviour::Initialize(bool force) {
  if (isInitialized() && !force) return;
  Initialization();
  // Set before the event, so a listener calling Initialize(false) does not start a second run.
  isInitialized(true);
  Engine::Log::Info("{0} initialized.", GetSceneObject() ? GetSceneObject()->GetName() : std::string());
  onInitialized.Raise(this);
}

}  // namespace Mossbank::Kit::Core
