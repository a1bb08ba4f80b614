/*
 * Tells the backend, when an audio system exists, that a clip is going away.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_system.h"

namespace Engine {

AudioClip::~AudioClip() {
  if (AudioSystem* system = AudioSystem::TryGet()) system->Backend().ForgetClip(GetInstanceId());
}

}  // namespace Engine
