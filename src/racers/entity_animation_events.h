#pragma once
// Relays the footstep events authored on the run clip to whoever listens (the footstep sounds).

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"

namespace Mossbank::Galeway {

class EntityAnimationEvents final : public Engine::Behaviour {
  ENGINE_OBJECT(EntityAnimationEvents, "Mossbank.Galeway.EntityAnimationEvents", Engine::Behaviour)
 public:
  // The clip event's operation name.
  static constexpr const char* kFootstepOperation = "OnFootstep";

  static void DeclareFields(Engine::Fields<EntityAnimationEvents>&) {}

  Engine::Event<> onFootstep;

  void OnFootstep() { onFootstep.Raise(); }

  // Lets clip events reach OnFootstep; called once at registration.
  static void RegisterOperations();
};

}  // namespace Mossbank::Galeway
