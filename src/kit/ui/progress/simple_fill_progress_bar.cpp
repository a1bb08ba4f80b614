/*
 * Sets the image's fill directly, then has the base clamp, store and notify.
 */
#include "kit/ui/progress/simple_fill_progress_bar.h"

namespace Tellwick::Kit::Ui {

void SimpleFillProgressBar::SetProgress(float value, bool animate) {
  if (fill) fill->SetFillAmount(value);
  ProgressBarBase::SetProgress(value, animate);
}

}  // namespace Tellwick::Kit::Ui
