#pragma once

namespace Engine {

// Registers the sprite asset types and those of the modules they build on, and has canvas images
// find their sprites in sprite atlases.
void RegisterPlatformSpritesTypes();

}  // namespace Engine
