#pragma once
// Makes the render module's types findable by name; registers the modules it builds on first.

namespace Engine {

void RegisterPlatformRenderTypes();

}  // namespace Engine
