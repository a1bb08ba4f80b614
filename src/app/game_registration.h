#pragma once
// Everything the game registers before it starts, in order: the types of every module, then the
// start-up hooks. Calling it again does nothing.

namespace GalewayApp {

void RegisterGame();

}  // namespace GalewayApp
