#pragma once
// Coins flying into a counter: items burst out from the screen position of a world point, pause,
// then are drawn into a target rectangle. Records later in the array pause 0.1 s longer each.

#include <span>
#include <string>

#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/events/event.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector3.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class SpawnAttractUiItemsController : public UiElementExtension {
  ENGINE_OBJECT(SpawnAttractUiItemsController, "Tellwick.Kit.Ui.SpawnAttractUiItemsController",
                UiElementExtension)
 public:
  struct SpawnParams {
    Engine::Vector3 worldSpawnPos;
    int itemAmount = 0;
    std::string templateAddress;
    Engine::Ref<Engine::RectTransform> targetPoint;

    static void DeclareFields(Engine::Fields<SpawnParams>& f) {
      f.Add("worldSpawnPos", &SpawnParams::worldSpawnPos);
      f.Add("itemAmount", &SpawnParams::itemAmount);
      f.Add("templateAddress", &SpawnParams::templateAddress);
      f.Add("targetPoint", &SpawnParams::targetPoint);
    }
  };

  Engine::Event<> onItemSpawned;
  Engine::Event<> onItemFinished;
  // Share of the burst offset over time, seconds.
  Engine::KeyframedCurve startCurve = Engine::KeyframedCurve::EaseInOut(0.0f, 0.0f, 0.3f, 1.0f);
  // Share of the way to the target over time, seconds.
  Engine::KeyframedCurve suckInCurve = Engine::KeyframedCurve::EaseInOut(0.0f, 0.0f, 0.5f, 1.0f);
  // Canvas units.
  float startMoveDistance = 20.0f;

  static void DeclareFields(Engine::Fields<SpawnAttractUiItemsController>& f) {
    f.Add("startCurve", &SpawnAttractUiItemsController::startCurve);
    f.Add("suckInCurve", &SpawnAttractUiItemsController::suckInCurve);
    f.Add("startMoveDistance", &SpawnAttractUiItemsController::startMoveDistance);
  }

  // itemAmount routines for each record with items; they run on this controller.
  void Spawn(std::span<const SpawnParams> cashSpawnParams);

 private:
  Engine::Routine SpawnItem(SpawnParams params, float pauseDelay);
};

}  // namespace Tellwick::Kit::Ui
