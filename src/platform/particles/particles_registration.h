#pragma once

namespace Engine {

void RegisterPlatformParticlesTypes();

}  // namespace Engine
