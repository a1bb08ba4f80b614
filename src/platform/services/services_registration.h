#pragma once
// Makes the services module's types findable by name; registers the modules it builds on first.

namespace Engine {

void RegisterPlatformServicesTypes();

}  // namespace Engine
