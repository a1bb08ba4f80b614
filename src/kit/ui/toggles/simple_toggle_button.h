#pragma once
// A toggle shown by two objects, one active while on and the other while off.

#include "kit/ui/toggles/toggle_button.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Ui {

class SimpleToggleButton : public ToggleButton {
  ENGINE_OBJECT(SimpleToggleButton, "Tellwick.Kit.Ui.SimpleToggleButton", ToggleButton)
 public:
  Engine::Ref<Engine::SceneObject> objectOn;
  Engine::Ref<Engine::SceneObject> objectOff;

  static void DeclareFields(Engine::Fields<SimpleToggleButton>& f) {
    f.Add("objectOn", &SimpleToggleButton::objectOn);
    f.Add("objectOff", &SimpleToggleButton::objectOff);
  }

  void Set(bool value) override;
};

}  // namespace Tellwick::Kit::Ui
