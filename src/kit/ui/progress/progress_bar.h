#pragma once
// A bar that resizes its fill rectangle to the fraction of its parent's size, on the axes chosen.
// It shows a new value only when its element reloads.

#include "kit/ui/progress/progress_bar_base.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace Tellwick::Kit::Ui {

class ProgressBar : public ProgressBarBase {
  ENGINE_OBJECT(ProgressBar, "Tellwick.Kit.Ui.ProgressBar", ProgressBarBase)
 public:
  Engine::Ref<Engine::RectTransform> fill;
  bool horizontal = true;
  bool vertical = false;
  Engine::Ref<Engine::RectTransform> fillParent;

  static void DeclareFields(Engine::Fields<ProgressBar>& f) {
    f.Add("fill", &ProgressBar::fill);
    f.Add("horizontal", &ProgressBar::horizontal);
    f.Add("vertical", &ProgressBar::vertical);
    f.Add("fillParent", &ProgressBar::fillParent);
  }

  void Reload() override;

 protected:
  void Initialization() override;
};

}  // namespace Tellwick::Kit::Ui
