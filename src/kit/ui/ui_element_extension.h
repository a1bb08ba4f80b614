#pragma once
// Base of the components that extend a UiElement on the same object (buttons, effects, bars, text
// helpers, item views). Initializing the extension registers it with its element; it stays
// registered until RemoveExtension, disabling does not remove it. Set-up goes in Initialization,
// display refreshes in Reload, which the element runs on each of its reloads.
//
// Inside subclasses the name UiElement is this accessor; name the type as Ui::UiElement there.

#include "kit/core/init/initialized_behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Ui {

class UiElement;

class UiElementExtension : public Tellwick::Kit::Core::InitializedBehaviour {
  ENGINE_OBJECT(UiElementExtension, "Tellwick.Kit.Ui.UiElementExtension",
                Tellwick::Kit::Core::InitializedBehaviour)
 public:
  Engine::Ref<Tellwick::Kit::Ui::UiElement> uiElement;

  static void DeclareFields(Engine::Fields<UiElementExtension>& f) {
    f.Add("uiElement", &UiElementExtension::uiElement);
  }

  // The element on this object, added when missing and initialized first when it is not yet.
  Tellwick::Kit::Ui::UiElement* UiElement();

  // Registers with the element, then runs the base initialization.
  void Initialize(bool force = false) override;
  virtual void Reload() {}

 protected:
  void Initialization() override {}
};

}  // namespace Tellwick::Kit::Ui
