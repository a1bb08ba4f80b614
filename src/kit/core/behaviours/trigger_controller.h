#pragma once
// Turns the engine's trigger contacts into events that other components and game code listen to.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/events/event.h"
#include "platform/physics_scene/collider.h"

namespace Tellwick::Kit::Core {

class TriggerController : public Engine::Behaviour {
  ENGINE_OBJECT(TriggerController, "Tellwick.Kit.Core.TriggerController", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<TriggerController>&) {}

  // The relay and the other collider.
  Engine::Event<TriggerController*, Engine::Collider*> onTriggerEnter;
  Engine::Event<TriggerController*, Engine::Collider*> onTriggerExit;

  void OnTriggerContactBegin(Engine::Collider& other) final;
  void OnTriggerContactEnd(Engine::Collider& other) final;

 protected:
  virtual void OnEntered(Engine::Collider& other);

 private:
  void OnExited(Engine::Collider& other);
};

// Only entries of colliders whose object is on a layer in layerMask are relayed; every exit is, so a
// listener that counts what is inside never misses a leave.
class LayerTriggerController : public TriggerController {
  ENGINE_OBJECT(LayerTriggerController, "Tellwick.Kit.Core.LayerTriggerController", TriggerController)
 public:
  static void DeclareFields(Engine::Fields<LayerTriggerController>& f) {
    f.Add("layerMask", &LayerTriggerController::layerMask);
  }

  Engine::LayerMask layerMask;

 protected:
  void OnEntered(Engine::Collider& other) override;
};

}  // namespace Tellwick::Kit::Core
