/*
 * Casts one ray of at most maxDistance and records how many buffer entries it filled; the task's
 * mask applies, but its hitTriggers is not consulted here.
 */
#include "kit/core/raycast/raycast_controller.h"

namespace Tellwick::Kit::Core {

void RaycastController::Raycast(RaycastTask& task) {
  const Engine::Transform* caster = Caster();
  task.hitCount = task.hits.empty() ? 0
                                    : Engine::Physics::RaycastNonAlloc(
                                          caster->GetPosition(), caster->GetForward(), task.hits, maxDistance,
                                          task.mask, Engine::TriggerQuery::WorldDefault);
}

}  // namespace Tellwick::Kit::Core
