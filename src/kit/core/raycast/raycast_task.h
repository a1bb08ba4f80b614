#pragma once
// One physics query request: its options, and the buffer its hits are written to. The caller owns
// it, queues it with a caster and polls pending; a task destroyed while queued leaves the queue.

#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/physics_scene/physics_scene.h"

namespace Tellwick::Kit::Core {

class RaycastControllerBase;
class RaycastManager;

class RaycastTask {
 public:
  RaycastTask() = default;
  explicit RaycastTask(int maxHits);
  RaycastTask(int maxHits, bool hitTriggers, Engine::LayerMask mask);
  ~RaycastTask();
  // Queues hold tasks by address.
  RaycastTask(const RaycastTask&) = delete;
  RaycastTask& operator=(const RaycastTask&) = delete;

  // The caster that performs the request.
  Engine::Ref<RaycastControllerBase> controller;
  // True from request until the hits are in.
  bool pending = false;
  // Valid entries in hits after the query.
  int hitCount = 0;
  // Whether trigger colliders count (the box caster honours it).
  bool hitTriggers = false;
  // Pre-sized result buffer: its length bounds the number of hits.
  std::vector<Engine::PhysicsHit> hits;
  Engine::LayerMask mask;

 private:
  friend class RaycastManager;
  // The manager it was last queued with; asked to drop the task when it is destroyed.
  Engine::Ref<RaycastManager> _queuedIn;
};

}  // namespace Tellwick::Kit::Core
