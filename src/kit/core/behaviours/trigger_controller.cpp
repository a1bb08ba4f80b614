/*
 * Passes trigger contacts through hooks that raise the events with this relay and the other
 * collider. The engine callbacks are final, so a subclass changes which entries are relayed by
 * overriding OnEntered; OnExited is not virtual and cannot be filtered that way.
 */
#include "kit/core/behaviours/trigger_controller.h"

#include "kit/core/utils/utils.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core {

void TriggerController::OnTriggerContactBegin(Engine::Collider& other) {
  Behaviour::OnTriggerContactBegin(other);
  OnEntered(other);
}

void TriggerController::OnTriggerContactEnd(Engine::Collider& other) {
  Behaviour::OnTriggerContactEnd(other);
  OnExited(other);
}

void TriggerController::OnEntered(Engine::Collider& other) { onTriggerEnter.Raise(this, &other); }

void TriggerController::OnExited(Engine::Collider& other) { onTriggerExit.Raise(this, &other); }

void LayerTriggerController::OnEntered(Engine::Collider& other) {
  if (!Utils::LayerInMask(other.GetSceneObject()->GetLayer(), layerMask)) return;
  TriggerController::OnEntered(other);
}

}  // namespace Tellwick::Kit::Core
