#pragma once
// A fraction 0..1 shown by an element. Listeners of onChanged hear every set and every reload of
// the element, changed or not.

#include "kit/ui/ui_element_extension.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/events/event.h"

namespace Tellwick::Kit::Ui {

class ProgressBarBase : public UiElementExtension {
  ENGINE_OBJECT(ProgressBarBase, "Tellwick.Kit.Ui.ProgressBarBase", UiElementExtension)
 public:
  Engine::Event<ProgressBarBase*> onChanged;
  float progress = 0.0f;

  static void DeclareFields(Engine::Fields<ProgressBarBase>& f) {
    f.Add("progress", &ProgressBarBase::progress);
  }

  float Progress() const { return progress; }
  void Progress(float value);

  void Reload() override;
  virtual void OnChanged();
  // Clamps to 0..1 and notifies. Animated, the same assignment runs in a routine on this object.
  virtual void SetProgress(float value, bool animate = false);
  void UpdateProgress() { SetProgress(progress, false); }

 private:
  void Assign(float value);
  Engine::Routine AssignRoutine(float value);
};

}  // namespace Tellwick::Kit::Ui
