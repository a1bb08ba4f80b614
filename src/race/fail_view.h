/*
 * Declares a component with two wired fields, a wait in seconds and a button, plus the enable and
 * disable hooks that bracket its click subscription. The wait lives in a private routine, so
 * showing the view does not block the frame.
 */
#pragma once
// The fail view: its continue button appears delay seconds after the view is shown.

#include "kit/ui/ui_element.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Mossbank::Galeway {

class FailView final : public Engine::Behaviour {
  ENGINE_OBJECT(FailView, "Mossbank.Galeway.FailView", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<FailView>& f) {
    f.Add("delay", &FailView::delay);
    f.Add("continueButton", &FailView::continueButton);
  }

  // Two seconds unless the registered field sets another value.
  float delay = 2.0f;
  Engine::Ref<Tellwick::Kit::Ui::UiElement> continueButton;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnContinueButtonClicked(Tellwick::Kit::Core::PointerEventTrigger* sender,
                               const Engine::PointerEventData& eventData);

 private:
  Engine::Routine ShowButtonLater();
};

}  // namespace Mossbank::Galeway
