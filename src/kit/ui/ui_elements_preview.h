#pragma once
// A component for trying the kit's elements out in a test scene: it fills its progress bar in two
// seconds and starts over, and its button starts the reward view with the view's own rewards.

#include "kit/ui/button.h"
#include "kit/ui/items/reward_view.h"
#include "kit/ui/progress/progress_bar.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Core {
class PointerEventTrigger;
}

namespace Tellwick::Kit::Ui {

class UiElementsPreview : public Engine::Behaviour {
  ENGINE_OBJECT(UiElementsPreview, "Tellwick.Kit.Ui.UiElementsPreview", Engine::Behaviour)
 public:
  Engine::Ref<ProgressBar> progressBar;
  Engine::Ref<RewardView> rewardView;
  Engine::Ref<Button> startRewardViewButton;

  static void DeclareFields(Engine::Fields<UiElementsPreview>& f) {
    f.Add("progressBar", &UiElementsPreview::progressBar);
    f.Add("rewardView", &UiElementsPreview::rewardView);
    f.Add("startRewardViewButton", &UiElementsPreview::startRewardViewButton);
  }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnStartRewardViewClicked(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);

 private:
  // The element listened to, kept so a button swapped while enabled is still let go of.
  Engine::Ref<Ui::UiElement> _buttonElement;
};

}  // namespace Tellwick::Kit::Ui
