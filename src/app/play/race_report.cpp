/*
 * Turns a level's race state into a plain record, and a record into either JSON or a line for a
 * person. The record copies what it needs, so it stays valid after the level is gone. The trace is
 * not filled in here; the caller adds it before writing the JSON.
 */
#include "app/play/race_report.h"

#include <cstdio>

#include "platform/reflection/field_writer.h"
#include "race/level_data.h"
#include "racers/entity.h"

namespace GalewayApp {

const char* OutcomeText(LevelOutcome outcome) {
  switch (outcome) {
    case LevelOutcome::Won:
      return "won";
    case LevelOutcome::Lost:
      return "lost";
    case LevelOutcome::Crashed:
      return "crashed";
    case LevelOutcome::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators.
  return "lost";
}

LevelRecord MakeLevelRecord(const Mossbank::Galeway::LevelData& level, std::int32_t levelNumber,
                            std::string scene, LevelOutcome outcome) {
  LevelRecord record;
  record.level = levelNumber;
  record.scene = std::move(scene);
  record.outcome = OutcomeText(outcome);
  record.levelTime = level.levelTime;
  record.coins = level.coinsCollected;
  record.standings.reserve(level.entityLevelDatas.size());
  for (std::size_t i = 0; i < level.entityLevelDatas.size(); ++i) {
    const auto& entry = level.entityLevelDatas[i];
    if (!entry) continue;
    // Matched by the entry itself, not by name, so racers sharing a name cannot be confused. Index
    // 2 gives rank 3; with no match the rank stays 0.
    if (entry == level.playerEntityData) record.rank = static_cast<std::int32_t>(i) + 1;
    StandingRecord standing;
    standing.name = entry->entityName;
    standing.progress = entry->progress;
    standing.completed = entry->completed;
    standing.completionTime = entry->completionTime;
    standing.points = entry->points;
    standing.failed = entry->failed;
    record.standings.push_back(std::move(standing));
  }
  return record;
}

std::string ToJson(const LevelRecord& record) { return Engine::WriteValue(record, -1); }

std::string SummaryLine(const LevelRecord& record, std::string_view reason) {
  const std::string head =
      "level " + std::to_string(record.level) + " (" + record.scene + "): " + record.outcome;
  // A given reason ends the line early, so a level without race figures does not show a made-up
  // rank or time.
  if (!reason.empty()) return head + ", " + std::string(reason);
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(record.levelTime));
  // Rank 0 means no player entry was found and reads "none" instead of "0 of 8".
  std::string rank = record.rank > 0
                         ? std::to_string(record.rank) + " of " + std::to_string(record.standings.size())
                         : std::string("none");
  return head + ", rank " + rank + ", time " + time + " s";
}

}  // namespace GalewayApp
