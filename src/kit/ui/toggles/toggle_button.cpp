/*
 * Routes both clicks and enabling through the virtual Set, so a subclass that overrides Set
 * redraws in either case, and enabling raises onChanged even with the state unchanged.
 */
#include "kit/ui/toggles/toggle_button.h"

#include "kit/ui/ui_element.h"

namespace Tellwick::Kit::Ui {

void ToggleButton::Initialization() {
  Button::Initialization();
  UiElement()->onClick.Add(this, &ToggleButton::OnClicked);
}

void ToggleButton::OnEnabled() {
  Button::OnEnabled();
  Set(On());
}

void ToggleButton::Set(bool value) {
  On(value);
  onChanged.Raise(this);
}

void ToggleButton::OnClicked(Core::PointerEventTrigger*, const Engine::PointerEventData&) { Toggle(); }

}  // namespace Tellwick::Kit::Ui
