#pragma once

namespace Engine {

// Registers the font asset and the rich-text label, and the types of the modules they build on.
void RegisterPlatformTextTypes();

}  // namespace Engine
