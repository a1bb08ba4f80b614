#pragma once
// What this run of the game was asked to do beyond playing: an autoplay bot, a number of levels after
// which to stop, a report file. The executable fills it from its command line before the first scene
// loads; the game reads it and reports ended levels back.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GalewayApp {

struct SessionOptions {
  bool headless = false;
  bool autoplay = false;        // a bot plays in place of a person
  int levelLimit = 0;           // quit once this many levels have ended; 0: never
  std::string reportPath;       // JSON Lines report of the ended levels; "-" standard output; empty: none
  std::string playerTracePath;  // the player's racer's position every frame of a level; empty: none
};

class GameSession {
 public:
  // Starts a session: the options in force, no level ended, no report record.
  static void Begin(SessionOptions options);
  static const SessionOptions& Options();

  // Called by the game once per ended level (won, lost or crashed). When the level limit is reached the
  // application quits at the end of the current frame, the way it always quits (quit hooks run).
  // Returns the number of levels ended so far.
  static int LevelEnded();
  static int LevelsEnded();

  // Opens the report, empty (standard output for "-"; see FileStorage::RecordStream for what
  // happens to what is at the path). True without a report path; false with an error logged, naming
  // the path and the reason, when it cannot be opened.
  static bool OpenReport();
  // Appends one record, a JSON object, as one line of the report (JSON Lines): the file holds every
  // record up to the last complete one at any moment, and nothing is kept in memory. Line breaks in
  // the text (whitespace in JSON) become spaces. Does nothing without a report path; false (and an
  // error logged) when the report is not open or cannot be written.
  static bool AddReportRecord(std::string_view recordJson);

  // Functions the executable registers (with the game's types) to run once the runtime, the asset
  // store and the build list exist, before the first scene is loaded. They run in registration order.
  static void AddStartupHook(std::function<void()> hook);
  static void RunStartupHooks();
};

}  // namespace GalewayApp
