#pragma once
// The store-review prompt's screen; the single one present is published for whoever shows it.

#include "kit/core/init/singleton_mb.h"

namespace Tellwick::Kit::Ui {

class ReviewPrompt : public Core::SingletonMb<ReviewPrompt> {
  ENGINE_OBJECT(ReviewPrompt, "Tellwick.Kit.Ui.ReviewPrompt", Core::SingletonMb<ReviewPrompt>)
};

}  // namespace Tellwick::Kit::Ui
