#pragma once
// Shows one panel per group of buttons: a click opens the clicked button's panel and closes the
// others. The view sets no panel state of its own until the first click.

#include <vector>

#include "kit/ui/tabs/tab.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Ui {

class TabViewUiElementExtension : public UiElementExtension {
  ENGINE_OBJECT(TabViewUiElementExtension, "Tellwick.Kit.Ui.TabViewUiElementExtension", UiElementExtension)
 public:
  std::vector<Tab> tabs;
  // A click on the open tab's button closes it.
  bool closeActiveOnClick = false;

  static void DeclareFields(Engine::Fields<TabViewUiElementExtension>& f) {
    f.Add("tabs", &TabViewUiElementExtension::tabs);
    f.Add("closeActiveOnClick", &TabViewUiElementExtension::closeActiveOnClick);
  }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnTabButtonClicked(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
};

}  // namespace Tellwick::Kit::Ui
