#pragma once
// Sets a progress bar from a press or a drag on its element, along x (or y when vertical). The
// pointer is measured in the parent's units from the parent's lower-left corner; min and max are
// where the element's rectangle starts and ends there.

#include "kit/ui/progress/progress_bar_base.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector2.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Ui {

class SliderUiElementExtension : public UiElementExtension {
  ENGINE_OBJECT(SliderUiElementExtension, "Tellwick.Kit.Ui.SliderUiElementExtension", UiElementExtension)
 public:
  bool vertical = false;
  // Authored for looks; the slider does not move it.
  Engine::Ref<Ui::UiElement> handle;
  Engine::Ref<ProgressBarBase> progressBar;

  static void DeclareFields(Engine::Fields<SliderUiElementExtension>& f) {
    f.Add("vertical", &SliderUiElementExtension::vertical);
    f.Add("handle", &SliderUiElementExtension::handle);
    f.Add("progressBar", &SliderUiElementExtension::progressBar);
  }

  Engine::Vector2 min() const;
  Engine::Vector2 max() const;
  Engine::Vector2 delta() const { return max() - min(); }

  void OnEnabled() override;

 protected:
  void Initialization() override;

 private:
  // The pointer in the parent's units from its lower-left corner.
  Engine::Vector2 InParent(Engine::Vector2 screen) const;
  void Apply(float value);
  void OnDown(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
  void OnDrag(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
};

}  // namespace Tellwick::Kit::Ui
