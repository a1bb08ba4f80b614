#pragma once

#include "kit/ui/progress/progress_bar_base.h"

namespace Tellwick::Kit::Ui {

// A bar whose look is left to what draws it.
class RadialProgressBarBase : public ProgressBarBase {
  ENGINE_OBJECT(RadialProgressBarBase, "Tellwick.Kit.Ui.RadialProgressBarBase", ProgressBarBase)
 public:
};

}  // namespace Tellwick::Kit::Ui
