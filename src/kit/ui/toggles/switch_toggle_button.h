#pragma once
// A toggle drawn as a handle that slides between an off and an on position along a curve; at
// enable it snaps to its end position instead. Positions are anchored positions of siblings.

#include "kit/ui/toggles/toggle_button.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/keyframed_curve.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class SwitchToggleButton : public ToggleButton {
  ENGINE_OBJECT(SwitchToggleButton, "Tellwick.Kit.Ui.SwitchToggleButton", ToggleButton)
 public:
  Engine::Ref<Engine::RectTransform> handle;
  Engine::Ref<Engine::RectTransform> offPosition;
  Engine::Ref<Engine::RectTransform> onPosition;
  // Share of the way from start to target over time in seconds.
  Engine::KeyframedCurve handleSpeedCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.2f, 1.0f);
  Engine::RoutineHandle moveHandleHandle;

  static void DeclareFields(Engine::Fields<SwitchToggleButton>& f) {
    f.Add("handle", &SwitchToggleButton::handle);
    f.Add("offPosition", &SwitchToggleButton::offPosition);
    f.Add("onPosition", &SwitchToggleButton::onPosition);
    f.Add("handleSpeedCurve", &SwitchToggleButton::handleSpeedCurve);
  }

  void Set(bool value) override;
  void OnEnabled() override;

 private:
  Engine::RectTransform* Target() const;
  Engine::Routine MoveHandle();
};

}  // namespace Tellwick::Kit::Ui
