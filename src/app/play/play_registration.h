#pragma once
// The run's helpers: their types, and the start-up step that puts them into the game before the
// bootstrap scene loads (the report keeper always, the bot when the run is played by it).

namespace GalewayApp {

// Registers the game's types first.
void RegisterPlayTypes();
// Adds the helpers to the scene that survives scene loads; a start-up hook.
void AddSessionHelpers();

}  // namespace GalewayApp
