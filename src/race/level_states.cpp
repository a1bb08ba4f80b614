/*
 * Runs the entry and exit of the level's menu and failed states. Menu entry only logs and waits
 * one frame, and both exits complete at once. Entering the failed state marks the level data,
 * reports and saves through the hub, hides the race's objects, then shows the fail view with
 * either the crashed label or the ranking text.
 */
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/core/task.h"
#include "platform/log/log.h"
#include "race/level_data.h"
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/level_menu_state.h"
#include "racers/entity.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

Engine::Task<> LevelMenuState::_EnableState() {
  Engine::Log::Info("sup");
  co_await Engine::Tasks::NextFrame();
}

Engine::Task<> LevelMenuState::_DisableState() { return Engine::Task<>::Completed(); }

namespace {

void SetShown(Engine::RichTextLabel* label, bool shown) {
  if (label) label->GetSceneObject()->SetActive(shown);
}

}  // namespace

LevelManger* LevelFailedState::lm() const { return LevelManger::Instance(); }

// A missing hub, level data, player or ragdoll controller counts as not crashed, so the ranking
// text is the fallback.
bool LevelFailedState::PlayerIsRagdoll() const {
  GameData* game = GameData::instance.Get();
  Entity* player = game && game->levelData ? game->levelData->playerEntity() : nullptr;
  return player && player->ragdollController && player->ragdollController->IsRagdoll();
}

Engine::Task<> LevelFailedState::_EnableState() {
  GameData* game = GameData::instance.Get();
  // Set before OnLevelFailed, so code reached from that call already finds the level marked as
  // failed.
  if (game && game->levelData) game->levelData->isFailed = true;
  if (game) {
    game->OnLevelFailed();
    game->RequestSave();
  }
  for (const auto& object : elementsToDisable)
    if (object) object->SetActive(false);
  if (PlayerIsRagdoll()) co_await Engine::Tasks::Delay(kCrashPauseMilliseconds);
  // Both labels go off before the view's objects come on, so neither shows along with them by
  // default.
  SetShown(failViewRankingText.Get(), false);
  SetShown(failViewCrashedText.Get(), false);
  for (const auto& object : elementsToEnable)
    if (object) object->SetActive(true);
  // Asked again because the pause above may have outlasted the ragdoll; the state at this moment
  // picks the label.
  if (PlayerIsRagdoll()) {
    _rankingText.clear();
    SetShown(failViewCrashedText.Get(), true);
  } else {
    SetShown(failViewRankingText.Get(), true);
    SetShown(failViewCrashedText.Get(), false);
    LevelManger* manager = lm();
    _rankingText = LevelManger::GetRankingText(manager ? manager->PlayerRank() : 0);
    if (failViewRankingText) failViewRankingText->SetText(_rankingText);
  }
}

Engine::Task<> LevelFailedState::_DisableState() { return Engine::Task<>::Completed(); }

}  // namespace Mossbank::Galeway
