/*
 * Collects the non-trigger colliders overlapping a sphere at the caster, whatever the task's
 * hitTriggers says; as the sweep length is 0, Up merely fills the direction argument.
 */
#include "kit/core/raycast/sphere_cast_controller.h"

namespace Tellwick::Kit::Core {

void SphereCastController::Raycast(RaycastTask& task) {
  const Engine::Transform* caster = Caster();
  task.hitCount = task.hits.empty() ? 0
                                    : Engine::Physics::SphereCastNonAlloc(
                                          caster->GetPosition(), radius, Engine::Vector3::Up, task.hits, 0.0f,
                                          task.mask, Engine::TriggerQuery::Ignore);
}

}  // namespace Tellwick::Kit::Core
