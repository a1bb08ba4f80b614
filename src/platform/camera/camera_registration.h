#pragma once
// Makes the camera module's types findable by name; registers the modules it builds on first.

namespace Engine {

void RegisterPlatformCameraTypes();

}  // namespace Engine
