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
  bool autoplay = false;   // a bot plays in place of a person
  int levelLimit = 0;      // quit once this many levels have ended; 0: never
  std::string reportPath;  // JSON report of the ended levels; empty: none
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

  // Appends one record (a JSON object, as the reflection writer makes it) to the report and writes the
  // whole report again, a JSON array of the records in the order they came, so the file is complete
  // after every level. Does nothing without a report path; false (and an error logged) when the file
  // cannot be written.
  static bool AddReportRecord(std::string_view recordJson);
  static const std::vector<std::string>& ReportRecords();
  // Writes the report with the records so far ("[]" before the first); true without a report path.
  static bool WriteReport();

  // Functions the executable registers (with the game's types) to run once the runtime, the asset
  // store and the build list exist, before the first scene is loaded. They run in registration order.
  static void AddStartupHook(std::function<void()> hook);
  static void RunStartupHooks();
};

}  // namespace GalewayApp
