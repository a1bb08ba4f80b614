#pragma once
// The colliders a sphere at the caster's position touches: a sweep over no distance, so every hit
// is a start overlap (distance 0).

#include "kit/core/raycast/raycast_controller_base.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

class SphereCastController : public RaycastControllerBase {
  ENGINE_OBJECT(SphereCastController, "Tellwick.Kit.Core.SphereCastController", RaycastControllerBase)
 public:
  float radius = 0.0f;

  static void DeclareFields(Engine::Fields<SphereCastController>& f) {
    f.Add("radius", &SphereCastController::radius);
  }

  // Ignores triggers.
  void Raycast(RaycastTask& task) override;
};

}  // namespace Tellwick::Kit::Core
