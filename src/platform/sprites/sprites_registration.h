#pragma once

namespace Engine {

// Registers the sprite asset types and those of the modules they build on.
void RegisterPlatformSpritesTypes();

}  // namespace Engine
