#pragma once
// Makes the animation module's types findable by name; registers the modules it builds on first.

namespace Engine {

void RegisterPlatformAnimationTypes();

}  // namespace Engine
