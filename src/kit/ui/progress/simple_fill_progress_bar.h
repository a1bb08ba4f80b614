#pragma once
// A bar drawn as an image's fill amount; it shows each value at once.

#include "kit/ui/progress/progress_bar_base.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace Tellwick::Kit::Ui {

class SimpleFillProgressBar : public ProgressBarBase {
  ENGINE_OBJECT(SimpleFillProgressBar, "Tellwick.Kit.Ui.SimpleFillProgressBar", ProgressBarBase)
 public:
  Engine::Ref<Engine::Image> fill;

  static void DeclareFields(Engine::Fields<SimpleFillProgressBar>& f) {
    f.Add("fill", &SimpleFillProgressBar::fill);
  }

  void SetProgress(float value, bool animate = false) override;
};
}  // namespace Tellwick::Kit::Ui
