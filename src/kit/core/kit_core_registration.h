#pragma once
// Makes the kit core module's types findable by name. Call before anything loads or adds them by name;
// it registers the modules this one builds on first, and calling it again does nothing new.

namespace Tellwick::Kit::Core {

void RegisterKitCoreTypes();

}  // namespace Tellwick::Kit::Core
