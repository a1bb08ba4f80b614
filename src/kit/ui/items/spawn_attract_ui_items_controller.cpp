/*
 * Animates pooled items through a burst, a pause and a pull toward a target, with one routine per
 * item. Spawn starts the routines and staggers them by record. SpawnItem places the item at the
 * canvas position of the world point, moves it in canvas units during the burst and in screen
 * pixels during the pull, then deactivates it.
 */
#include "kit/ui/items/spawn_attract_ui_items_controller.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/items/spawned_ui_item.h"
#include "kit/ui/rect_placement.h"
#include "kit/ui/ui_element.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"

namespace Tellwick::Kit::Ui {

using Engine::Vector2;

void SpawnAttractUiItemsController::Spawn(std::span<const SpawnParams> cashSpawnParams) {
  for (std::size_t i = 0; i < cashSpawnParams.size(); ++i) {
    const SpawnParams& params = cashSpawnParams[i];
    if (params.itemAmount <= 0) continue;
    // The index counts skipped records too. Items of the third record get a delay of 0.2 and so
    // pause 0.7 seconds, against 0.5 for the first.
    for (int n = 0; n < params.itemAmount; ++n) StartRoutine(SpawnItem(params, static_cast<float>(i) * 0.1f));
  }
}

// params is taken by value because the routine goes on after the caller's span may be gone.
Engine::Routine SpawnAttractUiItemsController::SpawnItem(SpawnParams params, float pauseDelay) {
  Ui::UiElement* item = TakeSpawnedItem(nullptr, params.templateAddress, *GetSceneObject());
  if (item == nullptr) co_return;
  Engine::SceneObject* object = item->GetSceneObject();
  const Engine::Ref<Ui::UiElement> alive(item);
  Engine::Log::Info("Spawning cash ui item: {0}", object->GetName());
  Engine::Transform* transform = object->GetTransform();
  // A pooled item may still carry the scale of an earlier use.
  transform->SetLocalScale({1.0f, 1.0f, 1.0f});
  Engine::RectTransform* rect = item->rt.Get();
  Engine::Random& random = Engine::Random::Global();

  const Ui::UiElement* element = UiElement();
  const CanvasHelper* helper = element != nullptr ? element->canvasHelper.Get() : nullptr;
  const Engine::Vector3 view =
      helper != nullptr ? helper->GetViewPosition(params.worldSpawnPos + Engine::Vector3::Up * 3.0f)
                        : Engine::Vector3{};
  if (rect != nullptr) rect->SetAnchoredPosition({view.x, view.y});
  transform->SetLocalRotation(
      Engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(random.Range(0, 360))));
  object->SetActive(true);
  onItemSpawned.Raise();

  Vector2 direction{random.Range(-1.0f, 1.1f), random.Range(-1.0f, 1.1f)};
  const float directionLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Dividing by the length makes the burst distance independent of how far out the draw fell. When
  // both draws are close to 0 the direction becomes zero and the item stays put.
  direction = directionLength > 0.00001f ? direction / directionLength : Vector2{};
  const Vector2 start = rect != nullptr ? rect->AnchoredPosition() : Vector2{};
  // With startMoveDistance at 20 this is about 16 to 24 canvas units.
  const Vector2 offset = direction * (startMoveDistance * random.Range(0.8f, 1.21f));
  const float burstLength = startCurve.LastKeyTime();
  for (float t = 0.0f; t < burstLength;) {
    // Clamping makes the last step evaluate the curve exactly at its end, however long the frame
    // was.
    t = std::clamp(t + Engine::Time::DeltaTime(), 0.0f, burstLength);
    // The item can be destroyed while the routine waits; the routine then ends without
    // onItemFinished.
    if (!alive) co_return;
    if (rect != nullptr) rect->SetAnchoredPosition(start + offset * startCurve.Evaluate(t));
    co_await Engine::NextFrame();
  }

  co_await Engine::WaitForSeconds(pauseDelay + 0.5f);
  if (!alive) co_return;

  // The attraction works in screen pixels, where both the item and the target can be measured.
  const Engine::Quaternion startRotation = transform->GetRotation();
  const Vector2 from = rect != nullptr ? rect->LocalToScreen({0.0f, 0.0f}) : Vector2{};
  // Without a target, to equals from and the rotation is kept, so the item rests in place for this
  // phase.
  const Vector2 to = params.targetPoint ? params.targetPoint->LocalToScreen({0.0f, 0.0f}) : from;
  const Engine::Quaternion targetRotation =
      params.targetPoint ? params.targetPoint->GetTransform()->GetRotation() : startRotation;
  // The default curve of 0.5 seconds gives 0.45 to 0.55, which keeps items spawned together from
  // moving in lockstep.
  const float attractLength = suckInCurve.LastKeyTime() * random.Range(0.9f, 1.1f);
  for (float t = 0.0f; t < attractLength;) {
    t = std::clamp(t + Engine::Time::DeltaTime(), 0.0f, attractLength);
    if (!alive) co_return;
    const float k = suckInCurve.Evaluate(t);
    if (rect != nullptr) PlaceAtScreenPoint(*rect, from + (to - from) * k);
    transform->SetRotation(Engine::Quaternion::Slerp(startRotation, targetRotation, k));
    co_await Engine::NextFrame();
  }
  Engine::Log::Info("Disabling cash ui item: {0}", object->GetName());
  // Deactivated before the event, so listeners find the item already hidden.
  object->SetActive(false);
  onItemFinished.Raise();
}

}  // namespace Tellwick::Kit::Ui
