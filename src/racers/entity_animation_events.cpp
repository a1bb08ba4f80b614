/*
 * Connects the clip operation named by kFootstepOperation to OnFootstep, which raises onFootstep
 * for its listeners.
 */
#include "racers/entity_animation_events.h"

#include "platform/animation/animation_operations.h"

namespace Mossbank::Galeway {

void EntityAnimationEvents::RegisterOperations() {
  Engine::AnimationOperations::Register<EntityAnimationEvents>(
      kFootstepOperation, [](EntityAnimationEvents& e) { e.OnFootstep(); });
}

}  // namespace Mossbank::Galeway
