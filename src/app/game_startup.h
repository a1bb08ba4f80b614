#pragma once
// Starts the game from parsed options: log, random stream, folders, settings, session, runtime, build
// list, startup hooks, bootstrap scene, frame loop. Returns the process exit code.
//
// The game takes part through GalewayApp::GameSession (app/session/game_session.h): it reads the
// session's options (--autoplay, --levels, --report), has startup hooks (app/game_registration.cpp)
// that run before the bootstrap scene loads, calls GameSession::LevelEnded once per ended level (the
// --levels limit quits the application there) and adds one report record per ended level.

#include "app/command_line.h"
#include "app/session/game_session.h"

namespace GalewayApp {

// The part of the options the game reads during the run.
GalewayApp::SessionOptions SessionOptionsOf(const CommandLineOptions& options);

int RunGame(const CommandLineOptions& options);

}  // namespace GalewayApp
