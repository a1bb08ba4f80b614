/*
 * Plays pooled items along the move, scale and alpha curves of their record, one routine per item,
 * until the longest curve ends. SpawnItem reads what it needs from the record before its first
 * wait, then works from its own copies. Without a canvas helper an item starts at position zero.
 */
#include "kit/ui/items/spawn_ui_items_controller.h"

#include <algorithm>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/items/spawned_ui_item.h"
#include "kit/ui/ui_element.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace Tellwick::Kit::Ui {

void SpawnUiItemsController::Spawn(std::span<const SpawnParams> spawnParams) {
  // The routine gets a pointer into the span, which must stay valid until SpawnItem has made its
  // copies.
  for (const SpawnParams& params : spawnParams)
    for (int i = 0; i < params.itemAmount; ++i) StartRoutine(SpawnItem(&params));
}

// The record is copied where it is needed before the first wait, so the caller's array may go.
Engine::Routine SpawnUiItemsController::SpawnItem(const SpawnParams* params) {
  Ui::UiElement* item = TakeSpawnedItem(params->template_.Get(), params->templateAddress, *GetSceneObject());
  if (item == nullptr) co_return;
  const Engine::KeyframedCurve alphaCurve = params->alphaCurve;
  const Engine::KeyframedCurve scaleCurve = params->scaleCurve;
  const Engine::KeyframedCurve moveCurve = params->moveCurve;
  const Engine::Vector2 moveVector = params->moveVector;
  const Ui::UiElement* element = UiElement();
  const CanvasHelper* helper = element != nullptr ? element->canvasHelper.Get() : nullptr;
  const Engine::Vector3 view =
      helper != nullptr ? helper->GetViewPosition(params->worldSpawnPos) : Engine::Vector3{};
  const Engine::Vector2 start{view.x, view.y};
  Engine::RectTransform* rect = item->rt.Get();
  // Placed before activation, so the item does not appear at the spot where its last use ended.
  if (rect != nullptr) rect->SetAnchoredPosition(start);
  Engine::SceneObject* object = item->GetSceneObject();
  const Engine::Ref<Ui::UiElement> alive(item);
  object->SetActive(true);
  // Curves ending at 0.3, 0.5 and 0.4 seconds play for 0.5; the shorter ones are then evaluated
  // past their last key.
  const float length =
      std::max({alphaCurve.LastKeyTime(), moveCurve.LastKeyTime(), scaleCurve.LastKeyTime()});
  float t = 0.0f;
  while (t < length) {
    t = std::clamp(t + Engine::Time::DeltaTime(), 0.0f, length);
    // An item destroyed mid-flight ends the routine here, without onItemFinished.
    if (!alive) co_return;
    if (rect != nullptr) rect->SetAnchoredPosition(start + moveVector * moveCurve.Evaluate(t));
    const float scale = scaleCurve.Evaluate(t);
    object->GetTransform()->SetLocalScale({scale, scale, scale});
    if (item->canvasGroup) item->canvasGroup->alpha = alphaCurve.Evaluate(t);
    co_await Engine::NextFrame();
  }
  // If the item went away during the last wait, only the event is left to raise.
  if (alive) object->SetActive(false);
  onItemFinished.Raise();
}

}  // namespace Tellwick::Kit::Ui
