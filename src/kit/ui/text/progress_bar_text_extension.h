#pragma once
// Prints a progress bar's raw fraction (0.5 for half) between a prefix and a suffix, rounded half
// to even, each time the bar announces a change.

#include <string>

#include "kit/ui/progress/progress_bar_base.h"
#include "kit/ui/text/text_extension.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Ui {

class ProgressBarTextExtension : public TextExtension {
  ENGINE_OBJECT(ProgressBarTextExtension, "Tellwick.Kit.Ui.ProgressBarTextExtension", TextExtension)
 public:
  Engine::Ref<ProgressBarBase> progressBar;
  // Kept for authored data; the raw value is always shown.
  bool useValue = false;
  int decimalPlaces = 1;
  std::string prefix;
  std::string suffix;

  static void DeclareFields(Engine::Fields<ProgressBarTextExtension>& f) {
    f.Add("progressBar", &ProgressBarTextExtension::progressBar);
    f.Add("useValue", &ProgressBarTextExtension::useValue);
    f.Add("decimalPlaces", &ProgressBarTextExtension::decimalPlaces);
    f.Add("prefix", &ProgressBarTextExtension::prefix);
    f.Add("suffix", &ProgressBarTextExtension::suffix);
  }

  void OnBeforeFirstFrame() override;
  void OnDestroyed() override;
  void OnValueChanged(ProgressBarBase* source);

 private:
  // Reused: a bar notifies on every reload of its element, every frame by default.
  std::string _shown;
};

}  // namespace Tellwick::Kit::Ui
