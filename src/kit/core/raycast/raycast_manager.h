#pragma once
// Queues physics query requests and serves at most maxRaycastsPerFrame of them per rendered frame,
// in its physics step, however many physics steps that frame has.

#include <cstdint>

#include "kit/core/init/singleton_mb.h"
#include "kit/core/raycast/raycast_task.h"
#include "kit/core/raycast/ring_queue.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class RaycastManager : public SingletonMb<RaycastManager> {
  ENGINE_OBJECT(RaycastManager, "Tellwick.Kit.Core.RaycastManager", SingletonMb<RaycastManager>)
 public:
  int maxRaycastsPerFrame = 1;
  // Oldest first. Entries are the callers' tasks.
  detail::RingQueue<RaycastTask*> queuedTasks;
  // The rendered frame last served.
  std::int64_t lastRaycastFrame = 0;
  int raycastsPerformedThisFrame = 0;

  static void DeclareFields(Engine::Fields<RaycastManager>& f) {
    f.Add("maxRaycastsPerFrame", &RaycastManager::maxRaycastsPerFrame);
  }

  // Appends a request; the task must stay alive until served (or it leaves the queue when destroyed).
  void GetRaycast(RaycastTask& task);
  // Drops every queued entry of the task; its fields stay as they are.
  void Forget(RaycastTask& task);

  void OnPhysicsStep() override;
  void OnDestroyed() override;
};

}  // namespace Tellwick::Kit::Core
