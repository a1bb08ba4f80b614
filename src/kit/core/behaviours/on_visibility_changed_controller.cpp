/*
 * Polls one renderer and funnels each answer through Report, which keeps the stored state and the
 * events in step.
 */
#include "kit/core/behaviours/on_visibility_changed_controller.h"

namespace Tellwick::Kit::Core {

void OnVisibilityChangedController::OnEnabled() {
  Behaviour::OnEnabled();
  // Reported even when unchanged, so each enable gives listeners a current answer.
  Report(Sees());
}

void OnVisibilityChangedController::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  const bool visible = Sees();
  if (visible != _visible) Report(visible);
}

bool OnVisibilityChangedController::Sees() {
  if (!r) r = GetComponent<Engine::Renderer>();
  const Engine::Renderer* renderer = r.Get();
  return renderer && renderer->IsVisible();
}

void OnVisibilityChangedController::Report(bool visible) {
  // Stored before the event is raised, so a listener calling IsVisible reads the new state.
  _visible = visible;
  if (visible)
    onBecameVisible.Raise();
  else
    onBecameInvisible.Raise();
}

}  // namespace Tellwick::Kit::Core
