#pragma once
// A button that flips a state on each click and re-applies that state each time it is enabled.

#include "kit/ui/button.h"
#include "platform/core/fields.h"
#include "platform/events/event.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Ui {

class ToggleButton : public Button {
  ENGINE_OBJECT(ToggleButton, "Tellwick.Kit.Ui.ToggleButton", Button)
 public:
  // Raised by every Set, changed or not.
  Engine::Event<ToggleButton*> onChanged;
  bool on = false;

  static void DeclareFields(Engine::Fields<ToggleButton>& f) { f.Add("on", &ToggleButton::on); }

  virtual bool On() const { return on; }
  virtual void On(bool value) { on = value; }
  virtual void Set(bool value);
  virtual void OnClicked(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
  void Toggle() { Set(!On()); }

  void OnEnabled() override;

 protected:
  void Initialization() override;
};

}  // namespace Tellwick::Kit::Ui
