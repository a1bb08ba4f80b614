#include "kit/core/raycast/raycast_controller.h"

ENGINE_REGISTER_TYPE(Tellwick::Kit::Core::RaycastController)

namespace Tellwick::Kit::Core {

void RaycastController::Raycast(RaycastTask& task) {
  const Engine::Transform* caster = Caster();
  task.hitCount = task.hits.empty() ? 0
                                    : Engine::Physics::RaycastNonAlloc(
                                          caster->position(), caster->forward(), task.hits, maxDistance,
                                          task.mask, Engine::QueryTriggerInteraction::UseGlobal);
}

}  // namespace Tellwick::Kit::Core
