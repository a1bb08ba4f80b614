/*
 * Ties an extension to its element: the accessor finds or adds the element, keeps the reference
 * and initializes it on demand, and Initialize registers the extension before its own set-up runs.
 */
#include "kit/ui/ui_element_extension.h"

#include "kit/core/utils/utils.h"
#include "kit/ui/ui_element.h"

namespace Tellwick::Kit::Ui {

Tellwick::Kit::Ui::UiElement* UiElementExtension::UiElement() {
  if (!uiElement)
    uiElement = Tellwick::Kit::Core::Utils::RequireComponent<Tellwick::Kit::Ui::UiElement>(GetSceneObject());
  Tellwick::Kit::Ui::UiElement* element = uiElement.Get();
  if (element != nullptr && !element->Initialized()) element->Initialize();
  return element;
}

void UiElementExtension::Initialize(bool force) {
  // Repeated calls add no second entry, since AddExtension refuses duplicates.
  if (Tellwick::Kit::Ui::UiElement* element = UiElement()) element->AddExtension(this);
  Super::Initialize(force);
}

}  // namespace Tellwick::Kit::Ui
