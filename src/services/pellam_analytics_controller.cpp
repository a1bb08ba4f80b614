/*
 * Forwards the game's level events to the publisher's analytics SDK, between a report that the
 * game started and one that it ended. Each level handler takes fresh numbers from the save data
 * through ReadLevelNumbers rather than keeping its own count.
 */
#include "services/pellam_analytics_controller.h"

#include "platform/services/analytics.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {
namespace {

// The defaults are what gets reported when there is no game data or no save: level 1, attempt 0.
struct LevelNumbers {
  int level = 1;
  int attempt = 0;
};

LevelNumbers ReadLevelNumbers() {
  LevelNumbers numbers;
  GameData* game = GameData::instance.Get();
  if (game && game->saveData) {
    // Level numbers count from 1: with 4 completed levels, 5 is reported.
    numbers.level = game->saveData->levelsCompleted + 1;
    numbers.attempt = game->saveData->currentAttempt;
  }
  return numbers;
}

}  // namespace

// The game start is reported even when there is no game data; only the level reports need it.
void PellamAnalyticsController::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  Engine::PublisherAnalytics& sdk = Engine::PublisherAnalytics::Current();
  sdk.GameStarted();
  if (GameData* game = GameData::instance.Get()) {
    game->onLevelStarted.Add(this, &PellamAnalyticsController::OnLevelStarted);
    game->onLevelCompleted.Add(this, &PellamAnalyticsController::OnLevelCompleted);
    game->onLevelFailed.Add(this, &PellamAnalyticsController::OnLevelFailed);
  }
  sdk.HideDebugger();
}

void PellamAnalyticsController::OnDestroyed() {
  Engine::Behaviour::OnDestroyed();
  Engine::PublisherAnalytics::Current().GameEnded();
}

void PellamAnalyticsController::OnLevelStarted() {
  LevelNumbers n = ReadLevelNumbers();
  Engine::PublisherAnalytics::Current().LevelStarted(n.level, n.attempt);
}

// The save is read when the event arrives, so the level reported depends on when levelsCompleted
// is updated relative to this event.
void PellamAnalyticsController::OnLevelCompleted() {
  LevelNumbers n = ReadLevelNumbers();
  Engine::PublisherAnalytics::Current().LevelCompleted(n.level, n.attempt);
}

void PellamAnalyticsController::OnLevelFailed() {
  LevelNumbers n = ReadLevelNumbers();
  Engine::PublisherAnalytics::Current().LevelFailed(n.level, n.attempt);
}

}  // namespace Mossbank::Galeway
