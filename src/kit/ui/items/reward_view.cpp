/*
 * Runs a selection round over a grid of slots. Initialization collects the slots and subscribes to
 * their clicks, StartView launches a routine that resets the round, and an accepted click draws a
 * reward and advances the counter. The routine compares that counter with rewardsToSelect frame by
 * frame and then raises onCompleted, so clicks and routine meet only through shared members.
 */
#include "kit/ui/items/reward_view.h"

#include <algorithm>

#include "kit/ui/ui_element.h"
#include "platform/core/scene_object.h"
#include "platform/math/random.h"

namespace Tellwick::Kit::Ui {

void RewardView::Initialization() {
  gameAssetUiElements.clear();
  if (!gameAssetUiElementsParent) return;
  std::vector<GameItemUiElementExtension*> found;
  gameAssetUiElementsParent->GetSceneObject()->GetComponentsInChildren(found, true);
  for (GameItemUiElementExtension* slot : found) {
    gameAssetUiElements.emplace_back(slot);
    slot->UiElement()->onClick.Add(this, &RewardView::OnGameAssetUiElementClicked);
  }
  HideSlots();
}

void RewardView::OnEnabled() {
  Core::InitializedBehaviour::OnEnabled();
  viewStarted = false;
  if (topRewardObject) topRewardObject->SetActive(false);
}

void RewardView::HideSlots() {
  for (auto& slot : gameAssetUiElements) {
    if (!slot) continue;
    // The item is cleared first, since GameItem(nullptr) also resets the sprite and would wipe
    // hiddenSprite if it ran second.
    slot->GameItem(nullptr);
    slot->Icon(hiddenSprite);
  }
}

void RewardView::StartView(const RewardViewParams& parameter) {
  std::vector<Core::GameItemAsset*> items;
  items.reserve(parameter.items.size() + 1);
  for (const auto& item : parameter.items) items.push_back(item.Get());
  StartRoutine(_StartView(std::move(items)));
}

Engine::Routine RewardView::_StartView(std::vector<Core::GameItemAsset*> items) {
  HideSlots();
  availableRewards = std::move(items);
  Core::GameItemAsset* top = topReward.Get();
  // The top reward joins the pool only when the offer lacks it, so it is not listed twice.
  if (top != nullptr &&
      std::find(availableRewards.begin(), availableRewards.end(), top) == availableRewards.end())
    availableRewards.push_back(top);
  selectedRewards.clear();
  selectedRewardsCounter = 0;
  if (topRewardObject) topRewardObject->SetActive(top != nullptr);
  if (topRewardUiElement) topRewardUiElement->GameItem(top);
  viewStarted = true;
  completed = false;
  while (true) {
    if (completed) {
      onCompleted.Raise(selectedRewards);
      co_return;
    }
    // Acted on in the next pass, one frame later. With rewardsToSelect at 0 the round completes
    // without a click.
    completed = selectedRewardsCounter == rewardsToSelect;
    co_await Engine::NextFrame();
  }
}

void RewardView::OnGameAssetUiElementClicked(Core::PointerEventTrigger* source,
                                             const Engine::PointerEventData&) {
  if (!viewStarted || completed || source == nullptr) return;
  auto* slot = source->GetSceneObject()->GetComponent<GameItemUiElementExtension>();
  // A slot that already holds an item was revealed earlier, so tapping it again does nothing.
  if (slot == nullptr || slot->GameItem() != nullptr) return;
  // Counting the remaining ones first keeps the pick uniform without building a second list.
  int remaining = 0;
  // Rewards are compared by pointer, so an item listed twice can be revealed only once.
  for (Core::GameItemAsset* reward : availableRewards)
    if (std::find(selectedRewards.begin(), selectedRewards.end(), reward) == selectedRewards.end())
      ++remaining;
  Core::GameItemAsset* picked = nullptr;
  if (remaining > 0) {
    int index = Engine::Random::Global().Range(0, remaining);
    for (Core::GameItemAsset* reward : availableRewards) {
      if (std::find(selectedRewards.begin(), selectedRewards.end(), reward) != selectedRewards.end())
        continue;
      // An index of 2 passes over two unchosen rewards and picks the third.
      if (index-- == 0) {
        picked = reward;
        break;
      }
    }
  }
  slot->GameItem(picked);
  if (picked != nullptr) selectedRewards.push_back(picked);
  // Counted even when nothing was left to reveal, so a round with too few rewards can still
  // finish.
  ++selectedRewardsCounter;
  onRewardSelected.Raise(selectedRewardsCounter, slot->GameItem());
}

}  // namespace Tellwick::Kit::Ui
