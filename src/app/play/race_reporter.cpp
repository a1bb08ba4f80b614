#include "app/play/race_reporter.h"

#include "app/session/game_session.h"
#include "race/level_data.h"
#include "shell/game_data.h"

namespace GalewayApp {

using Mossbank::Galeway::GameData;

void RaceReporter::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  if (!game || game == _subscribed.Get()) return;
  game->onLevelCompleted.Add(this, &RaceReporter::OnLevelCompleted);
  game->onLevelFailed.Add(this, &RaceReporter::OnLevelFailed);
  _subscribed = game;
}

void RaceReporter::OnLevelCompleted() { Report(LevelOutcome::Won); }

void RaceReporter::OnLevelFailed() {
  GameData* game = GameData::instance.Get();
  const auto* level = game ? game->levelData.get() : nullptr;
  const bool crashed = level && level->playerEntityData && level->playerEntityData->failed;
  Report(crashed ? LevelOutcome::Crashed : LevelOutcome::Lost);
}

void RaceReporter::Report(LevelOutcome outcome) {
  GameData* game = GameData::instance.Get();
  if (!game || !game->levelData) return;
  // Both events come before a win is counted, so the number shown is still this level's.
  const int levelNumber = game->saveData ? game->saveData->levelsCompleted + 1 : 1;
  std::string scene = game->levelAsset ? game->levelAsset->sceneName : std::string();
  LevelRecord record = MakeLevelRecord(*game->levelData, levelNumber, std::move(scene), outcome);
  GalewayApp::GameSession::AddReportRecord(ToJson(record));
  GalewayApp::GameSession::LevelEnded();
}

}  // namespace GalewayApp
