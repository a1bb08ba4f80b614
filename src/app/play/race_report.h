#pragma once
// One record per ended level for the run's report: which level, how it ended, the player's rank,
// the race clock and the standings as they stood at that moment. Records are JSON objects written
// by the reflection writer, so the same race always gives the same text.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace Mossbank::Galeway {
class LevelData;
}  // namespace Mossbank::Galeway

namespace GalewayApp {

enum class LevelOutcome { Won, Lost, Crashed };

// "won", "lost" or "crashed".
const char* OutcomeText(LevelOutcome outcome);

struct StandingRecord {
  std::string name;
  float progress = 0.0f;
  bool completed = false;
  float completionTime = 0.0f;
  std::int32_t points = 0;
  bool failed = false;

  static void DeclareFields(Engine::Fields<StandingRecord>& f) {
    f.Add("name", &StandingRecord::name);
    f.Add("progress", &StandingRecord::progress);
    f.Add("completed", &StandingRecord::completed);
    f.Add("completionTime", &StandingRecord::completionTime);
    f.Add("points", &StandingRecord::points);
    f.Add("failed", &StandingRecord::failed);
  }
};

struct LevelRecord {
  std::int32_t level = 0;  // the level number shown to the player
  std::string scene;
  std::string outcome;
  std::int32_t rank = 0;  // the player's place in the standings, from 1; 0 without a player entry
  float levelTime = 0.0f;
  std::vector<StandingRecord> standings;  // in standings order

  static void DeclareFields(Engine::Fields<LevelRecord>& f) {
    f.Add("level", &LevelRecord::level);
    f.Add("scene", &LevelRecord::scene);
    f.Add("outcome", &LevelRecord::outcome);
    f.Add("rank", &LevelRecord::rank);
    f.Add("levelTime", &LevelRecord::levelTime);
    f.Add("standings", &LevelRecord::standings);
  }
};

// The record of a level from its race state; rank is the player's entry's position in the standings.
LevelRecord MakeLevelRecord(const Mossbank::Galeway::LevelData& level, std::int32_t levelNumber,
                            std::string scene, LevelOutcome outcome);

// The record as one line of JSON.
std::string ToJson(const LevelRecord& record);

// The record for a person: "level 2 (Level02Dunes): lost, rank 3 of 8, time 41.07 s".
std::string SummaryLine(const LevelRecord& record);

}  // namespace GalewayApp
