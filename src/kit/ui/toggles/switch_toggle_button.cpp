/*
 * Slides the handle from wherever it stands to the target of the current state. Set stops a
 * running slide before starting the next, so two routines do not compete for the handle.
 */
#include "kit/ui/toggles/switch_toggle_button.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace Tellwick::Kit::Ui {

Engine::RectTransform* SwitchToggleButton::Target() const {
  return On() ? onPosition.Get() : offPosition.Get();
}

void SwitchToggleButton::Set(bool value) {
  ToggleButton::Set(value);
  StopRoutine(moveHandleHandle);
  moveHandleHandle = {};
  // Routines run only on active objects; an inactive switch is placed when it is enabled.
  if (GetSceneObject()->IsActiveInHierarchy()) moveHandleHandle = StartRoutine(MoveHandle());
}

void SwitchToggleButton::OnEnabled() {
  ToggleButton::OnEnabled();
  // The base call has already applied the state through Set, so Target() answers for that state.
  if (handle && Target() != nullptr) handle->SetAnchoredPosition(Target()->AnchoredPosition());
}

Engine::Routine SwitchToggleButton::MoveHandle() {
  if (!handle || Target() == nullptr) co_return;
  const float length = handleSpeedCurve.LastKeyTime();
  const Engine::Vector2 start = handle->AnchoredPosition();
  const Engine::Vector2 delta = Target()->AnchoredPosition() - start;
  float t = 0.0f;
  while (t < length) {
    // The clamp makes the last step land on the curve's end: with the default 0.2 s line, 0.05 s
    // frames give shares of 0.25, 0.5, 0.75 and 1.
    t = std::clamp(t + Engine::Time::DeltaTime(), 0.0f, length);
    handle->SetAnchoredPosition(start + delta * handleSpeedCurve.Evaluate(t));
    co_await Engine::NextFrame();
  }
}

}  // namespace Tellwick::Kit::Ui
