/*
 * Shows the panel of the tab whose button was clicked and hides the others. Buttons are listened
 * to between enable and disable, and a click is matched back to its tab by comparing the event's
 * source with each button.
 */
#include "kit/ui/tabs/tab_view_ui_element_extension.h"

#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Ui {

void TabViewUiElementExtension::OnEnabled() {
  UiElementExtension::OnEnabled();
  for (Tab& t : tabs)
    for (auto& button : t.buttons)
      if (button) button->onClick.Add(this, &TabViewUiElementExtension::OnTabButtonClicked);
}

void TabViewUiElementExtension::OnDisabled() {
  UiElementExtension::OnDisabled();
  for (Tab& t : tabs)
    for (auto& button : t.buttons)
      if (button) button->onClick.Remove(this, &TabViewUiElementExtension::OnTabButtonClicked);
}

void TabViewUiElementExtension::OnTabButtonClicked(Core::PointerEventTrigger* source,
                                                   const Engine::PointerEventData&) {
  const Tab* clicked = nullptr;
  for (const Tab& t : tabs) {
    for (const auto& button : t.buttons)
      if (button && static_cast<Core::PointerEventTrigger*>(button.Get()) == source) clicked = &t;
    // The first tab that lists the button wins, even if a later one lists it too.
    if (clicked != nullptr) break;
  }
  if (clicked == nullptr) return;
  Engine::SceneObject* panel = clicked->tab ? clicked->tab->GetSceneObject() : nullptr;
  // Closing leaves the other panels untouched; the loop below runs only for an opening click.
  if (panel != nullptr && panel->IsActiveSelf() && closeActiveOnClick) {
    panel->SetActive(false);
    return;
  }
  // A clicked tab without a panel still hides the others.
  for (const Tab& t : tabs)
    if (t.tab) t.tab->GetSceneObject()->SetActive(&t == clicked);
}

}  // namespace Tellwick::Kit::Ui
