#pragma once
// Spawns screen items at the screen position of a world point and plays them along curves: move
// (times moveVector, canvas units), scale and fade. A finished item is only deactivated, which
// hands it back to its pool.

#include <span>
#include <string>

#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/events/event.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class SpawnUiItemsController : public UiElementExtension {
  ENGINE_OBJECT(SpawnUiItemsController, "Tellwick.Kit.Ui.SpawnUiItemsController", UiElementExtension)
 public:
  struct SpawnParams {
    Engine::Vector3 worldSpawnPos;
    int itemAmount = 0;
    // Used when template_ is not set.
    std::string templateAddress;
    Engine::Ref<Engine::SceneObject> template_;
    Engine::Ref<Engine::RectTransform> targetPoint;
    Engine::KeyframedCurve alphaCurve;
    Engine::KeyframedCurve scaleCurve;
    Engine::KeyframedCurve moveCurve;
    Engine::Vector2 moveVector;

    static void DeclareFields(Engine::Fields<SpawnParams>& f) {
      f.Add("worldSpawnPos", &SpawnParams::worldSpawnPos);
      f.Add("itemAmount", &SpawnParams::itemAmount);
      f.Add("templateAddress", &SpawnParams::templateAddress);
      f.Add("template", &SpawnParams::template_);
      f.Add("targetPoint", &SpawnParams::targetPoint);
      f.Add("alphaCurve", &SpawnParams::alphaCurve);
      f.Add("scaleCurve", &SpawnParams::scaleCurve);
      f.Add("moveCurve", &SpawnParams::moveCurve);
      f.Add("moveVector", &SpawnParams::moveVector);
    }
  };

  // Never raised by this controller; kept for listeners shared with the attract spawner.
  Engine::Event<> onItemSpawned;
  Engine::Event<> onItemFinished;
  SpawnParams defaultParams;

  static void DeclareFields(Engine::Fields<SpawnUiItemsController>& f) {
    f.Add("defaultParams", &SpawnUiItemsController::defaultParams);
  }

  // itemAmount routines per record. They run on this controller and end with its object.
  void Spawn(std::span<const SpawnParams> spawnParams);

 private:
  Engine::Routine SpawnItem(const SpawnParams* params);
};

}  // namespace Tellwick::Kit::Ui
