#pragma once
// Makes the game's service components findable by name; registers the modules they build on first.

namespace Mossbank::Galeway {

void RegisterServicesTypes();

}  // namespace Mossbank::Galeway
