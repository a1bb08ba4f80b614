/*
 * Caches the fill's parent at initialization and sizes the fill from it on reload: progress 0.25
 * in a parent 200 wide gives 50.
 */
#include "kit/ui/progress/progress_bar.h"

namespace Tellwick::Kit::Ui {

void ProgressBar::Initialization() {
  ProgressBarBase::Initialization();
  fillParent = fill ? fill->ParentRect() : nullptr;
}

void ProgressBar::Reload() {
  // Runs first because it clamps progress, which the sizes below use.
  ProgressBarBase::Reload();
  if (!fill || !fillParent) return;
  const Engine::Vector2 size = fillParent->LocalRect().Size();
  if (horizontal) fill->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, size.x * progress);
  if (vertical) fill->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, size.y * progress);
}

}  // namespace Tellwick::Kit::Ui
