/*
 * Turns a request into a queued entry or a query run at once. Both paths stamp the task with this
 * caster and zero hitCount; the subclass's Raycast then fills it, called later by the manager or
 * directly here.
 */
#include "kit/core/raycast/raycast_controller_base.h"

#include <algorithm>

#include "kit/core/raycast/raycast_manager.h"

namespace Tellwick::Kit::Core {

void RaycastControllerBase::OnCreate() {
  Behaviour::OnCreate();
  t = GetTransform();
}

Engine::Transform* RaycastControllerBase::Caster() const {
  Engine::Transform* cached = t.Get();
  return cached ? cached : GetTransform();
}

void RaycastControllerBase::Get(RaycastTask& task) {
  task.controller = this;
  task.pending = true;
  task.hitCount = 0;
  RaycastManager::LazyInstance()->GetRaycast(task);
}

void RaycastControllerBase::Get(RaycastTask& task, bool useDefaultMask) {
  // The copy stays in the task, so a later request without the default mask still uses it.
  if (useDefaultMask) task.mask = layerMask;
  Get(task);
}

void RaycastControllerBase::GetImmediate(RaycastTask& task) {
  task.controller = this;
  task.hitCount = 0;
  Raycast(task);
}

int RaycastControllerBase::GetClosest(Engine::Vector3 fromPos, const RaycastTask& task) {
  return GetClosest(fromPos, task.hitCount, task.hits);
}

int RaycastControllerBase::GetClosest(Engine::Vector3 fromPos, int hitCount,
                                      std::span<const Engine::PhysicsHit> hits) {
  // Clamped so that a count larger than the span cannot index past its end.
  const int count = std::min(hitCount, static_cast<int>(hits.size()));
  auto distanceOf = [&](const Engine::PhysicsHit& hit) {
    // With fromPos at the origin, a hit of distance 0 at point (0, 0, 3) counts as 3 and loses to
    // one of distance 2.
    return hit.distance > 0.0f ? hit.distance : Engine::Vector3::Distance(fromPos, hit.point);
  };
  int best = 0;
  float bestDistance = count > 0 ? distanceOf(hits[0]) : 0.0f;
  for (int i = 1; i < count; ++i) {
    const float distance = distanceOf(hits[static_cast<std::size_t>(i)]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace Tellwick::Kit::Core
