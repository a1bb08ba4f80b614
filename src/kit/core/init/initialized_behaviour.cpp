/*
 * Runs a behaviour's set-up once the behaviours it requires are ready, then starts those listed
 * after it. Initialize can return early to wait; a prerequisite's event then leads through
 * OnRequiredInitialized back into Initialize, which checks the whole list again.
 */
#include "kit/core/init/initialized_behaviour.h"

#include <algorithm>

#include "platform/log/log.h"

namespace Tellwick::Kit::Core {

void InitializedBehaviour::Initialize(bool force) {
  // A behaviour that required itself would wait for ever.
  std::erase_if(requireInitialized,
                [this](const Engine::Ref<InitializedBehaviour>& r) { return r.Get() == this; });

  std::vector<InitializedBehaviour*> snapshot;
  snapshot.reserve(requireInitialized.size());
  for (const auto& entry : requireInitialized) {
    InitializedBehaviour* required = entry.Get();
    if (required && std::find(snapshot.begin(), snapshot.end(), required) == snapshot.end())
      snapshot.push_back(required);
  }
  // Earlier waits are dropped so that repeated calls never leave more than one listener behind.
  for (InitializedBehaviour* required : snapshot)
    required->onInitialized.Remove(this, &InitializedBehaviour::OnRequiredInitialized);

  if (isInitialized() && !force) return;

  if (!requireInitialized.empty()) {
    bool waiting = false;
    for (InitializedBehaviour* required : snapshot) {
      // With A and B required and neither ready, A's event leaves only B awaited, and B's event
      // runs the set-up.
      if (required->isInitialized()) continue;
      required->onInitialized.Remove(this, &InitializedBehaviour::OnRequiredInitialized);
      required->onInitialized.Add(this, &InitializedBehaviour::OnRequiredInitialized);
      waiting = true;
    }
    if (waiting) return;
  }

  Initialization();
  // Set before the event and the followers: a follower that requires this behaviour must find it
  // ready.
  isInitialized(true);
  Engine::Log::Info("{0} initialized.", GetType().FullName());
  onInitialized.Raise(this);

  // A copy: the behaviours started here may edit this list.
  const std::vector<Engine::Ref<InitializedBehaviour>> after = initializeAfter;
  for (const auto& entry : after)
    if (InitializedBehaviour* next = entry.Get()) next->Initialize(false);
}

void InitializedBehaviour::OnRequiredInitialized(InitializedBehaviour* source) {
  source->onInitialized.Remove(this, &InitializedBehaviour::OnRequiredInitialized);
  if (!IsAlive()) return;
  // A live source forces the run, even if the set-up has run before.
  Initialize(Engine::IsAlive(source));
}

}  // namespace Tellwick::Kit::Core
