/*
 * Fills the task's buffer with what the box meets along its sweep and stores the number of hits,
 * with this component's fields supplying size and length.
 */
#include "kit/core/raycast/box_cast_controller.h"

namespace Tellwick::Kit::Core {

void BoxCastController::Raycast(RaycastTask& task) {
  const Engine::Transform* caster = Caster();
  const auto triggers = task.hitTriggers ? Engine::TriggerQuery::Include : Engine::TriggerQuery::Ignore;
  // A task built with maxHits 0 skips the physics call and ends with hitCount 0.
  task.hitCount = task.hits.empty() ? 0
                                    : Engine::Physics::BoxCastNonAlloc(
                                          caster->GetPosition(), extends, caster->GetForward(), task.hits,
                                          caster->GetRotation(), distance, task.mask, triggers);
}

}  // namespace Tellwick::Kit::Core
