#pragma once
// One record per ended level for the run's report: which level, how it ended, the player's rank,
// the race clock and the standings as they stood at that moment. Records are JSON objects written
// by the reflection writer, so the same race always gives the same text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace Mossbank::Galeway {
class LevelData;
}  // namespace Mossbank::Galeway

namespace GalewayApp {

// Error: the level could not be played and was skipped.
enum class LevelOutcome { Won, Lost, Crashed, Error };

// "won", "lost", "crashed" or "error".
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

// A racer's crash: who, on what (section index and name, then the object), how far down the course.
struct CrashRecord {
  std::string racer;
  bool player = false;
  std::string obstacle;
  float progress = 0.0f;
  float time = 0.0f;

  static void DeclareFields(Engine::Fields<CrashRecord>& f) {
    f.Add("racer", &CrashRecord::racer);
    f.Add("player", &CrashRecord::player);
    f.Add("obstacle", &CrashRecord::obstacle);
    f.Add("progress", &CrashRecord::progress);
    f.Add("time", &CrashRecord::time);
  }
};

// A take-off from a ramp: the flight's angle above the horizontal as it left, degrees, and how long
// it stayed in the air (until it stood again, crashed, or the level ended).
struct TakeoffRecord {
  std::string ramp;
  bool player = false;
  float angle = 0.0f;
  float airTime = 0.0f;

  static void DeclareFields(Engine::Fields<TakeoffRecord>& f) {
    f.Add("ramp", &TakeoffRecord::ramp);
    f.Add("player", &TakeoffRecord::player);
    f.Add("angle", &TakeoffRecord::angle);
    f.Add("airTime", &TakeoffRecord::airTime);
  }
};

// What happened on the course during the level, as watched frame by frame.
struct RaceTrace {
  std::vector<CrashRecord> crashes;
  std::vector<TakeoffRecord> takeoffs;
  std::int32_t playerBoosts = 0;
  std::int32_t aiBoosts = 0;
  std::int32_t racersOutside = 0;    // racers seen beyond the fences at least once
  std::vector<std::string> outside;  // for each of them: who, where and when first seen there
  float longestStuck = 0.0f;         // seconds a racing racer made no headway down the course
  std::string longestStuckRacer;

  static void DeclareFields(Engine::Fields<RaceTrace>& f) {
    f.Add("crashes", &RaceTrace::crashes);
    f.Add("takeoffs", &RaceTrace::takeoffs);
    f.Add("playerBoosts", &RaceTrace::playerBoosts);
    f.Add("aiBoosts", &RaceTrace::aiBoosts);
    f.Add("racersOutside", &RaceTrace::racersOutside);
    f.Add("outside", &RaceTrace::outside);
    f.Add("longestStuck", &RaceTrace::longestStuck);
    f.Add("longestStuckRacer", &RaceTrace::longestStuckRacer);
  }
};

struct LevelRecord {
  std::int32_t level = 0;  // the level number shown to the player
  std::string scene;
  std::string outcome;
  std::int32_t rank = 0;  // the player's place in the standings, from 1; 0 without a player entry
  float levelTime = 0.0f;
  std::vector<StandingRecord> standings;  // in standings order
  std::int32_t coins = 0;                 // collected by the player
  RaceTrace trace;

  static void DeclareFields(Engine::Fields<LevelRecord>& f) {
    f.Add("level", &LevelRecord::level);
    f.Add("scene", &LevelRecord::scene);
    f.Add("outcome", &LevelRecord::outcome);
    f.Add("rank", &LevelRecord::rank);
    f.Add("levelTime", &LevelRecord::levelTime);
    f.Add("standings", &LevelRecord::standings);
    f.Add("coins", &LevelRecord::coins);
    f.Add("trace", &LevelRecord::trace);
  }
};

// The record of a level from its race state; rank is the player's entry's position in the standings.
LevelRecord MakeLevelRecord(const Mossbank::Galeway::LevelData& level, std::int32_t levelNumber,
                            std::string scene, LevelOutcome outcome);

// The record as one line of JSON.
std::string ToJson(const LevelRecord& record);

// The record for a person: "level 2 (Level02Dunes): lost, rank 3 of 8, time 41.07 s"; with a reason
// (a level that could not be played) the reason stands in place of rank and time.
std::string SummaryLine(const LevelRecord& record, std::string_view reason = {});

}  // namespace GalewayApp
