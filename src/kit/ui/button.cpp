/*
 * Mirrors the element's locked state onto lockedObjects: enabling applies the current state and
 * subscribes to changes, and disabling unsubscribes.
 */
#include "kit/ui/button.h"

#include "kit/ui/ui_element.h"

namespace Tellwick::Kit::Ui {

void Button::OnEnabled() {
  Super::OnEnabled();
  Tellwick::Kit::Ui::UiElement* element = UiElement();
  if (element == nullptr) return;
  // Applied directly so the objects match the lock before any change is raised.
  OnLockedChanged(element, element->Locked());
  // Removing first avoids a double subscription when OnEnabled runs twice in a row.
  element->onLockedChanged.Remove(this, &Button::OnLockedChanged);
  element->onLockedChanged.Add(this, &Button::OnLockedChanged);
}

void Button::OnDisabled() {
  Super::OnDisabled();
  if (Tellwick::Kit::Ui::UiElement* element = uiElement.Get())
    element->onLockedChanged.Remove(this, &Button::OnLockedChanged);
}

void Button::OnLockedChanged(Tellwick::Kit::Core::PointerEventTrigger* source, bool value) {
  for (const auto& object : lockedObjects)
    if (Engine::SceneObject* target = object.Get()) target->SetActive(value);
}

}  // namespace Tellwick::Kit::Ui
