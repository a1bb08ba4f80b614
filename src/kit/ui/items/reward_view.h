#pragma once
// A pick-your-reward screen: a grid of hidden slots; each tap on a hidden slot reveals a random
// reward not yet chosen, until rewardsToSelect have been chosen. onCompleted follows one frame
// after the frame in which the last choice is seen. A top reward, when set, is shown beside the
// grid and can also be revealed.

#include <vector>

#include "kit/core/init/initialized_behaviour.h"
#include "kit/text/game_item_asset.h"
#include "kit/ui/items/game_item_ui_element_extension.h"
#include "kit/ui/items/reward_view_params.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/events/event.h"
#include "platform/ui/image.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Core {
class PointerEventTrigger;
}

namespace Tellwick::Kit::Ui {

class RewardView : public Core::InitializedBehaviour {
  ENGINE_OBJECT(RewardView, "Tellwick.Kit.Ui.RewardView", Core::InitializedBehaviour)
 public:
  // The count of rewards chosen so far and the slot's item (null when nothing was left to reveal).
  Engine::Event<int, Core::GameItemAsset*> onRewardSelected;
  // The chosen rewards in the order they were revealed.
  Engine::Event<const std::vector<Core::GameItemAsset*>&> onCompleted;
  int rewardsToSelect = 1;
  Engine::Ref<Core::GameItemAsset> topReward;
  std::vector<Engine::Ref<Core::GameItemAsset>> rewards;
  Engine::Ref<Engine::Transform> gameAssetUiElementsParent;
  Engine::Ref<Engine::SceneObject> topRewardObject;
  Engine::Ref<GameItemUiElementExtension> topRewardUiElement;
  std::vector<Engine::Ref<GameItemUiElementExtension>> gameAssetUiElements;
  Engine::ImageSprite hiddenSprite;
  std::vector<Core::GameItemAsset*> availableRewards;
  std::vector<Core::GameItemAsset*> selectedRewards;
  bool viewStarted = false;
  bool completed = false;
  int selectedRewardsCounter = 0;

  static void DeclareFields(Engine::Fields<RewardView>& f) {
    f.Add("rewardsToSelect", &RewardView::rewardsToSelect);
    f.Add("topReward", &RewardView::topReward);
    f.Add("rewards", &RewardView::rewards);
    f.Add("gameAssetUiElementsParent", &RewardView::gameAssetUiElementsParent);
    f.Add("topRewardObject", &RewardView::topRewardObject);
    f.Add("topRewardUiElement", &RewardView::topRewardUiElement);
    f.Add("hiddenSprite", &RewardView::hiddenSprite);
  }

  bool Started() const { return viewStarted; }
  bool Completed() const { return completed; }
  void StartView(const RewardViewParams& parameter);
  void OnEnabled() override;
  void OnGameAssetUiElementClicked(Core::PointerEventTrigger* source,
                                   const Engine::PointerEventData& eventData);

 protected:
  void Initialization() override;

 private:
  void HideSlots();
  Engine::Routine _StartView(std::vector<Core::GameItemAsset*> items);
};

}  // namespace Tellwick::Kit::Ui
