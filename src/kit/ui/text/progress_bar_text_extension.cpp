/*
 * Rebuilds the label's text from the bar's progress, once at the first frame and then on each
 * onChanged. The subscription is dropped at destruction and not at disable.
 */
#include "kit/ui/text/progress_bar_text_extension.h"

#include <array>
#include <charconv>

#include "kit/core/utils/utils.h"

namespace Tellwick::Kit::Ui {

// Replaces the base start step: the value is shown once, then on every change.
void ProgressBarTextExtension::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  if (!progressBar) return;
  OnValueChanged(progressBar.Get());
  progressBar->onChanged.Add(this, &ProgressBarTextExtension::OnValueChanged);
}

void ProgressBarTextExtension::OnDestroyed() {
  TextExtension::OnDestroyed();
  if (progressBar) progressBar->onChanged.RemoveAllOf(this);
}

void ProgressBarTextExtension::OnValueChanged(ProgressBarBase* source) {
  Engine::RichTextLabel* label = _Text();
  if (label == nullptr || source == nullptr) return;
  std::array<char, 32> digits{};
  const float value = Core::Utils::Round(source->progress, decimalPlaces);
  // to_chars writes no terminator, hence the append by end pointer below. The shortest form of a
  // float fits in 32 characters, and a rounded 0.5 prints as 0.5, a whole 1 as 1.
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  _shown.assign(prefix);
  _shown.append(digits.data(), written.ptr);
  _shown.append(suffix);
  label->SetText(_shown);
}

}  // namespace Tellwick::Kit::Ui
