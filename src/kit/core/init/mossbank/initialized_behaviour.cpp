#include "kit/core/init/mossbank/initialized_behaviour.h"

#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Mossbank::Kit::Core {

void InitializedBehaviour::Initialize(bool force) {
  if (_isInitialized && !force) return;
  Initialization();
  _isInitialized = true;
  Engine::Log::Info("{0} initialized.", GetSceneObject() ? GetSceneObject()->GetName() : std::string());
  onInitialized.Raise(this);
}

void InitializedBehaviour::OnCreate() {
  Behaviour::OnCreate();
  if (initOnAwake) Initialize(false);
}

void InitializedBehaviour::OnEnabled() {
  Behaviour::OnEnabled();
  if (initOnAwake && !_isInitialized) Initialize(false);
}

void InitializedBehaviour::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (initOnStart) Initialize(false);
}

}  // namespace Mossbank::Kit::Core
