/*
 * Serves queued tasks oldest first from the physics step, handing each to the caster stored in it.
 * A task leaves the queue before its query runs and has pending cleared only after hitCount is
 * set, so a caller polling pending then finds the results in place.
 */
#include "kit/core/raycast/raycast_manager.h"

#include "kit/core/raycast/raycast_controller_base.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Core {

void RaycastManager::GetRaycast(RaycastTask& task) {
  queuedTasks.Push(&task);
  task._queuedIn = this;
}

void RaycastManager::Forget(RaycastTask& task) {
  queuedTasks.RemoveAll(&task);
  if (task._queuedIn == this) task._queuedIn = nullptr;
}

void RaycastManager::OnPhysicsStep() {
  Super::OnPhysicsStep();
  raycastsPerformedThisFrame = 0;
  const std::int64_t frame = Engine::Time::FrameCount();
  // A step that finds the queue empty does not use up the frame: lastRaycastFrame stays, and a
  // later step of the same frame can still serve.
  if (queuedTasks.Empty() || frame <= lastRaycastFrame) return;
  while (raycastsPerformedThisFrame < maxRaycastsPerFrame && !queuedTasks.Empty()) {
    ++raycastsPerformedThisFrame;
    RaycastTask* task = queuedTasks.Pop();
    if (RaycastControllerBase* controller = task->controller.Get()) {
      controller->Raycast(*task);
    } else {
      task->hitCount = 0;  // its caster is gone
    }
    task->pending = false;
  }
  lastRaycastFrame = frame;
}

void RaycastManager::OnDestroyed() {
  Super::OnDestroyed();
  // Requests still queued are never served.
  queuedTasks.Clear();
}

}  // namespace Tellwick::Kit::Core
