#pragma once
// Starts the game from parsed options: log, random stream, folders, settings, runtime, bootstrap
// scene, frame loop. Returns the process exit code.

#include "app/command_line.h"

namespace GalewayApp {

int RunGame(const CommandLineOptions& options);

}  // namespace GalewayApp
