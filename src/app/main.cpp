/*
 * Parses the arguments, prints the resulting texts, then exits with the parser's code if set, else
 * with the game's.
 */
#include <cstdio>

#include "app/command_line.h"
#include "app/game_startup.h"

int main(int argc, char** argv) {
  GalewayApp::CommandLineResult parsed = GalewayApp::ParseCommandLine(argc, argv, GALEWAY_DEFAULT_ASSETS_DIR);
  std::fputs(parsed.output.c_str(), stdout);
  std::fputs(parsed.error.c_str(), stderr);
  if (parsed.exitCode) return *parsed.exitCode;
  return GalewayApp::RunGame(parsed.options);
}
