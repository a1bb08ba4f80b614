#pragma once
// Makes the audio module's types findable by name and its clips loadable from ".wav" and ".ogg" files.

namespace Engine {

void RegisterPlatformAudioTypes();

}  // namespace Engine
