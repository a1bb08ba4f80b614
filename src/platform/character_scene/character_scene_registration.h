#pragma once

namespace Engine {

void RegisterPlatformCharacterSceneTypes();

}  // namespace Engine
