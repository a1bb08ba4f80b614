#pragma once
// What a run did, told once at its end: one line per ended level, whether the quit save failed, and
// why the run ended early when it could not go on.
// The lines wait in an unnamed temporary file, not in memory, so a run of thousands of levels does
// not grow.

#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

class RunSummary {
 public:
  // Forgets every line and the save failure.
  static void Begin();

  // Adds one line (without its line break).
  static void AddLevel(std::string_view line);
  static int LevelCount();
  // Writes the lines in the order they came; false when out could not take them.
  static bool Print(std::FILE* out);

  static void SetProgressNotSaved();
  static bool ProgressNotSaved();

  // The game found it cannot go on (no level can be played, say): remembers why, in one line, and
  // quits at the end of the current frame the way it always quits. The first reason given is kept.
  static void EndRunWithFailure(std::string reason);
  // Empty unless the run ended with a failure.
  static const std::string& FailureReason();
};

}  // namespace Engine
