#include "kit/ui/progress/progress_bar_base.h"

#include <algorithm>

namespace Tellwick::Kit::Ui {

namespace {
// A NaN would stick in the bar forever and show as nothing; it reads as empty instead.
float Clamp01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }
}  // namespace

void ProgressBarBase::Progress(float value) {
  progress = Clamp01(value);
  OnChanged();
}

void ProgressBarBase::Reload() {
  UiElementExtension::Reload();
  progress = Clamp01(progress);
  OnChanged();
}

void ProgressBarBase::OnChanged() { onChanged.Raise(this); }

void ProgressBarBase::SetProgress(float value, bool animate) {
  if (animate) {
    StartRoutine(AssignRoutine(value));
    return;
  }
  Assign(value);
}

void ProgressBarBase::Assign(float value) {
  progress = Clamp01(value);
  OnChanged();
}

Engine::Routine ProgressBarBase::AssignRoutine(float value) {
  Assign(value);
  co_return;
}

}  // namespace Tellwick::Kit::Ui
