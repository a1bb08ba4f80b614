/*
 * Hides a continue button when the view is enabled, shows it after a wait, and turns its click
 * into a request for the next level. The click handler is added in OnEnabled and removed in
 * OnDisabled, so repeated showings do not stack handlers.
 */
#include "race/fail_view.h"

#include "platform/core/scene_object.h"
#include "race/level_data.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void FailView::OnEnabled() {
  Behaviour::OnEnabled();
  if (!continueButton) return;
  continueButton->onClick.Add(this, &FailView::OnContinueButtonClicked);
  continueButton->GetSceneObject()->SetActive(false);
  StartRoutine(ShowButtonLater());
}

void FailView::OnDisabled() {
  Behaviour::OnDisabled();
  if (continueButton) continueButton->onClick.Remove(this, &FailView::OnContinueButtonClicked);
}

Engine::Routine FailView::ShowButtonLater() {
  co_await Engine::WaitForSeconds(delay);
  // Tested again because the wait spans frames and the reference may have emptied meanwhile.
  if (continueButton) continueButton->GetSceneObject()->SetActive(true);
}

void FailView::OnContinueButtonClicked(Tellwick::Kit::Core::PointerEventTrigger*,
                                       const Engine::PointerEventData&) {
  GameData* game = GameData::instance.Get();
  if (game && game->levelData) game->levelData->RequestNextLevel();
}

}  // namespace Mossbank::Galeway
