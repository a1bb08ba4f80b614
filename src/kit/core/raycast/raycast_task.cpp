/*
 * Sizes the hit buffer at construction and, on destruction, takes the task out of its manager's
 * queue, which would otherwise keep a dangling address.
 */
#include "kit/core/raycast/raycast_task.h"

#include <algorithm>

#include "kit/core/raycast/raycast_manager.h"

namespace Tellwick::Kit::Core {

// A negative maxHits gives an empty buffer; unclamped, -1 would convert to a huge size.
RaycastTask::RaycastTask(int maxHits) : hits(static_cast<std::size_t>(std::max(maxHits, 0))) {}

RaycastTask::RaycastTask(int maxHits, bool hitTriggers, Engine::LayerMask mask)
    : hitTriggers(hitTriggers), hits(static_cast<std::size_t>(std::max(maxHits, 0))), mask(mask) {}

RaycastTask::~RaycastTask() {
  if (RaycastManager* manager = _queuedIn.Get()) manager->Forget(*this);
}

}  // namespace Tellwick::Kit::Core
