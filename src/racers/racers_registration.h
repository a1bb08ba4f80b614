#pragma once
// Makes the racers module's types findable by name. Call before anything loads or adds them by name;
// it registers the modules this one builds on first, and calling it again does nothing new.

namespace Mossbank::Galeway {

void RegisterRacersTypes();

}  // namespace Mossbank::Galeway
