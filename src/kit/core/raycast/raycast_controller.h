#pragma once
// A ray from the caster's position along its forward axis.

#include "kit/core/raycast/raycast_controller_base.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class RaycastController : public RaycastControllerBase {
  ENGINE_OBJECT(RaycastController, "Tellwick.Kit.Core.RaycastController", RaycastControllerBase)
 public:
  float maxDistance = 100.0f;

  static void DeclareFields(Engine::Fields<RaycastController>& f) {
    f.Add("maxDistance", &RaycastController::maxDistance);
  }

  // Triggers count as the physics scene's default says.
  void Raycast(RaycastTask& task) override;
};

}  // namespace Tellwick::Kit::Core
