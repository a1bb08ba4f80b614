/*
 * Claims the audio system's listener slot on enabling only when it is free, and empties it on
 * disabling only while holding it.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace Engine {

void AudioListener::OnEnabled() {
  AudioSystem& system = AudioSystem::Get();
  if (system.Listener() == nullptr) system.SetListener(this);
}

void AudioListener::OnDisabled() {
  AudioSystem* system = AudioSystem::TryGet();
  if (system != nullptr && system->Listener() == this) system->SetListener(nullptr);
}

}  // namespace Engine
