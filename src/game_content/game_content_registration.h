#pragma once
// Makes the game content module's types findable by name. Call before anything loads or adds them by name;
// it registers the modules this one builds on first, and calling it again does nothing new.

namespace Mossbank::Galeway {

void RegisterGameContentTypes();

}  // namespace Mossbank::Galeway
