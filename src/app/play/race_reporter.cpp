/*
 * Subscribes to the hub's three level events and turns each into one report record, one summary
 * line and one notice to the session. Wins and losses go through Report, which needs the race
 * state; an unplayable level builds a bare record of its own.
 */
#include "app/play/race_reporter.h"

#include "app/play/race_tracer.h"
#include "app/session/game_session.h"
#include "platform/app/run_summary.h"
#include "race/level_data.h"
#include "shell/game_data.h"
#include "shell/save_data.h"

namespace GalewayApp {

using Mossbank::Galeway::GameData;

void RaceReporter::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  // Remembering the hub keeps the handlers from being added again each frame, which could report a
  // level more than once.
  if (!game || game == _subscribed.Get()) return;
  game->onLevelCompleted.Add(this, &RaceReporter::OnLevelCompleted);
  game->onLevelFailed.Add(this, &RaceReporter::OnLevelFailed);
  game->onLevelUnplayable.Add(this, &RaceReporter::OnLevelUnplayable);
  _subscribed = game;
}

void RaceReporter::OnLevelCompleted() { Report(LevelOutcome::Won); }

void RaceReporter::OnLevelFailed() {
  GameData* game = GameData::instance.Get();
  const auto* level = game ? game->levelData.get() : nullptr;
  // The player's own failed flag tells a crash from a race lost on the standings.
  const bool crashed = level && level->playerEntityData && level->playerEntityData->failed;
  Report(crashed ? LevelOutcome::Crashed : LevelOutcome::Lost);
}

void RaceReporter::OnLevelUnplayable(const std::string& reason) {
  GameData* game = GameData::instance.Get();
  if (!game) return;
  // The tracer is not asked here: it may still hold the trace of an earlier level.
  LevelRecord record;
  record.level = game->saveData ? Mossbank::Galeway::LevelNumberOf(*game->saveData) : 1;
  record.scene = game->levelAsset ? game->levelAsset->sceneName : std::string();
  record.outcome = OutcomeText(LevelOutcome::Error);
  GalewayApp::GameSession::AddReportRecord(ToJson(record));
  Engine::RunSummary::AddLevel(SummaryLine(record, reason));
  GalewayApp::GameSession::LevelEnded();
}

void RaceReporter::Report(LevelOutcome outcome) {
  GameData* game = GameData::instance.Get();
  if (!game || !game->levelData) return;
  // Both events come before a win is counted, so the number shown is still this level's.
  const int levelNumber = game->saveData ? Mossbank::Galeway::LevelNumberOf(*game->saveData) : 1;
  std::string scene = game->levelAsset ? game->levelAsset->sceneName : std::string();
  LevelRecord record = MakeLevelRecord(*game->levelData, levelNumber, std::move(scene), outcome);
  if (auto* tracer = GetSceneObject()->GetComponent<RaceTracer>()) {
    // The event can arrive before the tracer has looked at this frame, so it first takes in
    // crashes it has not seen; copying the trace earlier could miss the crash that ended the race.
    tracer->CatchUp();
    record.trace = tracer->Trace();
  }
  GalewayApp::GameSession::AddReportRecord(ToJson(record));
  Engine::RunSummary::AddLevel(SummaryLine(record));
  // Comes last because it may end the run, and the record must be in the report by then.
  GalewayApp::GameSession::LevelEnded();
}

}  // namespace GalewayApp
