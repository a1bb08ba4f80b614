/*
 * Drives a progress bar from the frame step and a reward view from a button click. The click
 * listener lives from enable to disable, and the element it was added to is remembered so that the
 * same one is released.
 */
#include "kit/ui/ui_elements_preview.h"

#include "kit/ui/items/reward_view_params.h"
#include "kit/ui/ui_element.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Ui {

namespace {
// Fills the bar in two seconds.
constexpr float kFillPerSecond = 0.5f;
}  // namespace

void UiElementsPreview::OnEnabled() {
  Behaviour::OnEnabled();
  Button* button = startRewardViewButton.Get();
  Ui::UiElement* element = button != nullptr ? button->UiElement() : nullptr;
  if (element == nullptr) return;
  element->onClick.Remove(this, &UiElementsPreview::OnStartRewardViewClicked);
  element->onClick.Add(this, &UiElementsPreview::OnStartRewardViewClicked);
  _buttonElement = element;
}

void UiElementsPreview::OnDisabled() {
  Behaviour::OnDisabled();
  if (Ui::UiElement* element = _buttonElement.Get())
    element->onClick.Remove(this, &UiElementsPreview::OnStartRewardViewClicked);
  _buttonElement = nullptr;
}

void UiElementsPreview::OnFrame() {
  ProgressBar* bar = progressBar.Get();
  if (bar == nullptr) return;
  // A frame of 0.02 seconds adds 0.01. On reaching 1 the bar restarts from exactly 0, and any
  // excess is not carried over.
  bar->Progress(bar->Progress() + Engine::Time::DeltaTime() * kFillPerSecond);
  if (bar->Progress() >= 1.0f) bar->Progress(0.0f);
}

void UiElementsPreview::OnStartRewardViewClicked(Core::PointerEventTrigger*,
                                                 const Engine::PointerEventData&) {
  RewardView* view = rewardView.Get();
  if (view == nullptr) return;
  RewardViewParams params;
  // Read at each click, so changes to the view's rewards show at the next start.
  params.items = view->rewards;
  view->StartView(params);
}

}  // namespace Tellwick::Kit::Ui
