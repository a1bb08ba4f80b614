/*
 * Plays a sound instance alongside a particle system, comparing playback times between frames to
 * notice a restart.
 */
#include "kit/audio/particle_system_sound_extension.h"

#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core::Audio {

void ParticleSystemSoundExtension::OnEnabled() {
  particleSystem = GetSceneObject()->GetComponentInParent<Engine::ParticleSystem>();
  SoundInstance* instance = sound.Get();
  if (!instance) return;
  instance->Initialize();
  if (particleSystem && particleSystem->playOnCreation) instance->Play();
}

void ParticleSystemSoundExtension::OnFrame() {
  const Engine::ParticleSystem* system = particleSystem.Get();
  if (!playOnLoop || !system) return;
  const float time = system->PlaybackTime();
  // A time that drops, say from 1.9 to 0.1, means a restart; an unchanged time plays nothing.
  if (time < lastTime)
    if (SoundInstance* instance = sound.Get()) instance->Play();
  lastTime = time;
}

}  // namespace Tellwick::Kit::Core::Audio
