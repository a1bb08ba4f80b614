/*
 * Ties a component's lifetime to one backend voice, made on creation or by an earlier Play and
 * given back on destruction. The source is listed with the audio system from enabling to
 * disabling, while playback calls go straight to the backend with that voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/transform.h"

namespace Engine {

void AudioSource::OnCreate() { EnsureVoice(); }

// A voice already held is kept, so repeated calls create no second one; false means the backend
// gave none.
bool AudioSource::EnsureVoice() {
  if (_voice == AudioBackend::kNoVoice) _voice = AudioSystem::Get().Backend().CreateVoice();
  return _voice != AudioBackend::kNoVoice;
}

void AudioSource::OnEnabled() {
  AudioSystem::Get().Add(*this);
  // The flag is not cleared on disabling, so enabling the source again does not restart the clip.
  if (playOnCreation && !_startedOnCreation) {
    _startedOnCreation = true;
    Play();
  }
}

void AudioSource::OnDisabled() {
  if (AudioSystem* system = AudioSystem::TryGet()) {
    system->Backend().Stop(_voice);
    system->Remove(*this);
  }
}

void AudioSource::OnDestroyed() {
  if (AudioSystem* system = AudioSystem::TryGet()) {
    system->Remove(*this);
    system->Backend().DestroyVoice(_voice);
  }
  // Cleared even without an audio system, so a later Stop or IsPlaying does not reach the backend.
  _voice = AudioBackend::kNoVoice;
}

VoiceSettings AudioSource::Settings() const {
  VoiceSettings settings;
  settings.volume = volume;
  settings.pitch = pitch;
  settings.loop = loop;
  settings.spatialBlend = spatialBlend;
  settings.position = GetTransform()->GetPosition();
  return settings;
}

void AudioSource::Play() {
  if (!EnsureVoice()) return;
  AudioSystem::Get().Backend().Play(_voice, clip.Get(), Settings());
}

void AudioSource::Stop() {
  if (_voice != AudioBackend::kNoVoice) AudioSystem::Get().Backend().Stop(_voice);
}

bool AudioSource::IsPlaying() const {
  return _voice != AudioBackend::kNoVoice && AudioSystem::Get().Backend().IsPlaying(_voice);
}

float AudioSource::PlaybackTime() const {
  if (_voice == AudioBackend::kNoVoice) return 0.0f;
  return static_cast<float>(AudioSystem::Get().Backend().PlaybackTime(_voice));
}

void AudioSource::SetPlaybackTime(float seconds) {
  if (_voice != AudioBackend::kNoVoice) AudioSystem::Get().Backend().SetPlaybackTime(_voice, seconds);
}

}  // namespace Engine
