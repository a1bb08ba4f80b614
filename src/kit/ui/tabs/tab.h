#pragma once
// One panel of a tab view and the buttons that open it.

#include <vector>

#include "kit/ui/ui_element.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

struct Tab {
  Engine::Ref<Engine::RectTransform> tab;
  std::vector<Engine::Ref<UiElement>> buttons;

  static void DeclareFields(Engine::Fields<Tab>& f) {
    f.Add("tab", &Tab::tab);
    f.Add("buttons", &Tab::buttons);
  }
};

}  // namespace Tellwick::Kit::Ui
