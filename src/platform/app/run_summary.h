#pragma once
// What a run did, told once at its end: one line per ended level, and whether the quit save failed.
// The lines wait in an unnamed temporary file, not in memory, so a run of thousands of levels does
// not grow.

#include <cstdio>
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
};

}  // namespace Engine
