/*
 * Keeps a set of scene objects in step with the lock flag of the element it extends, listening to
 * that element between OnEnabled and OnDisabled.
 */
#pragma once
// Shows lockedObjects exactly while its element is locked.

#include <vector>

#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core {
class PointerEventTrigger;
}

namespace Tellwick::Kit::Ui {

class Button : public UiElementExtension {
  ENGINE_OBJECT(Button, "Tellwick.Kit.Ui.Button", UiElementExtension)
 public:
  std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;

  static void DeclareFields(Engine::Fields<Button>& f) { f.Add("lockedObjects", &Button::lockedObjects); }

  void OnEnabled() override;
  void OnDisabled() override;
  // value is the new locked state and goes straight to SetActive; cleared references are skipped.
  void OnLockedChanged(Tellwick::Kit::Core::PointerEventTrigger* source, bool value);
};

}  // namespace Tellwick::Kit::Ui
