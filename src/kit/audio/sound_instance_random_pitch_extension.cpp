/*
 * Keeps one listener on a sound instance's onBeforePlay and, on each call, writes a randomly drawn
 * pitch to that instance's audio source. The subscription is made on enable, survives disabling
 * and ends on destruction, so the handler checks the enabled state itself.
 */
#include "kit/audio/sound_instance_random_pitch_extension.h"

#include "platform/audio/audio_source.h"

namespace Tellwick::Kit::Core::Audio {

Engine::Random& SoundInstanceRandomPitchExtension::PitchStream() {
  static Engine::Random stream;
  return stream;
}

void SoundInstanceRandomPitchExtension::OnEnabled() {
  Behaviour::OnEnabled();
  if (!soundInstance) soundInstance = GetComponent<SoundInstance>();
  SoundInstance* instance = soundInstance.Get();
  // Enabling again with the same target adds no second listener, while a target changed since the
  // last enable moves the subscription from the old instance to the new.
  if (instance == _listeningTo.Get()) return;
  if (SoundInstance* previous = _listeningTo.Get())
    previous->onBeforePlay.Remove(this, &SoundInstanceRandomPitchExtension::OnBeforePlay);
  if (instance != nullptr) instance->onBeforePlay.Add(this, &SoundInstanceRandomPitchExtension::OnBeforePlay);
  _listeningTo = instance;
}

void SoundInstanceRandomPitchExtension::OnDestroyed() {
  Behaviour::OnDestroyed();
  if (SoundInstance* instance = _listeningTo.Get())
    instance->onBeforePlay.Remove(this, &SoundInstanceRandomPitchExtension::OnBeforePlay);
}

void SoundInstanceRandomPitchExtension::OnBeforePlay(SoundInstance* instance) {
  // A disabled extension leaves the pitch alone; a merely inactive object still plays from the pool.
  if (!IsEnabled()) return;
  if (Engine::AudioSource* source = instance->audioSource.Get())
    source->pitch = PitchStream().Range(minPitch, maxPitch);
}

}  // namespace Tellwick::Kit::Core::Audio
