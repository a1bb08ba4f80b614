#pragma once

namespace Engine {

// Registers the canvas, layout and graphic types and those of the modules they build on.
void RegisterPlatformUiTypes();

}  // namespace Engine
