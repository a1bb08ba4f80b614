#pragma once
// A caster: a component that describes the shape and direction of one physics query. Requests are
// queued with the scene's RaycastManager (served over the following frames) or performed at once.

#include <span>

#include "kit/core/raycast/raycast_task.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/physics_scene/physics_scene.h"

namespace Tellwick::Kit::Core {

class RaycastControllerBase : public Engine::Behaviour {
  ENGINE_OBJECT(RaycastControllerBase, "Tellwick.Kit.Core.RaycastControllerBase", Engine::Behaviour)
 public:
  // The caster's default layer mask.
  Engine::LayerMask layerMask;
  // Its own transform, cached at creation.
  Engine::Ref<Engine::Transform> t;

  static void DeclareFields(Engine::Fields<RaycastControllerBase>& f) {
    f.Add("layerMask", &RaycastControllerBase::layerMask);
  }

  // Queues the request with this caster (the manager is created when the scene has none).
  virtual void Get(RaycastTask& task);
  // Copies layerMask into the task first when useDefaultMask is set, then queues it once.
  void Get(RaycastTask& task, bool useDefaultMask);
  // Performs the query now; the task is never pending.
  virtual void GetImmediate(RaycastTask& task);
  // Writes the hits into task.hits without allocating and sets task.hitCount.
  virtual void Raycast(RaycastTask& task) = 0;

  // Index of the nearest hit. A hit that overlapped at the start of its sweep (distance 0) counts
  // at its straight-line distance from fromPos. Ties keep the earlier index; 0 for fewer than two.
  static int GetClosest(Engine::Vector3 fromPos, const RaycastTask& task);
  static int GetClosest(Engine::Vector3 fromPos, int hitCount, std::span<const Engine::PhysicsHit> hits);

  void OnCreate() override;

 protected:
  // The cached transform, or the own one before creation.
  Engine::Transform* Caster() const;
};

}  // namespace Tellwick::Kit::Core
