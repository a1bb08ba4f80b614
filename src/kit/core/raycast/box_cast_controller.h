#pragma once
// A box oriented like the caster, swept along the caster's forward axis.

#include "kit/core/raycast/raycast_controller_base.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class BoxCastController : public RaycastControllerBase {
  ENGINE_OBJECT(BoxCastController, "Tellwick.Kit.Core.BoxCastController", RaycastControllerBase)
 public:
  // Half size of the box.
  Engine::Vector3 extends;
  float distance = 0.0f;
  // Kept for authored data; the sweep always follows the forward axis.
  Engine::Vector3 direction{0.0f, 0.0f, 1.0f};

  static void DeclareFields(Engine::Fields<BoxCastController>& f) {
    f.Add("extends", &BoxCastController::extends);
    f.Add("distance", &BoxCastController::distance);
    f.Add("direction", &BoxCastController::direction);
  }

  // Trigger colliders count only when the task's hitTriggers is set.
  void Raycast(RaycastTask& task) override;
};

}  // namespace Tellwick::Kit::Core
