#pragma once
// Plays a clip from its object's place. The only way game code reaches the backend: settings written
// here reach the voice once a frame, so changing them costs nothing until then.

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Engine {

class AudioSource : public Behaviour {
  ENGINE_OBJECT(AudioSource, "Engine.AudioSource", Behaviour)
 public:
  static void DeclareFields(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip)
        .Add("volume", &AudioSource::volume)
        .Add("pitch", &AudioSource::pitch)
        .Add("loop", &AudioSource::loop)
        .Add("playOnCreation", &AudioSource::playOnCreation)
        .Add("spatialBlend", &AudioSource::spatialBlend);
  }

  Ref<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;
  bool loop = false;
  bool playOnCreation = false;  // starts when the source is first enabled
  float spatialBlend = 0.0f;    // 0: heard the same everywhere, 1: placed at the object

  // From the beginning of the clip; again from the beginning when already playing. Nothing is heard
  // without a clip (or with one that failed to load), and IsPlaying stays false.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip; 0 when not playing.
  float PlaybackTime() const;
  void SetPlaybackTime(float seconds);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // The settings the voice gets this frame (for the audio system).
  VoiceSettings Settings() const;
  AudioBackend::Voice Voice() const { return _voice; }

 private:
  // A source played before its object is active gets its voice then.
  bool EnsureVoice();

  AudioBackend::Voice _voice = AudioBackend::kNoVoice;
  bool _startedOnCreation = false;
};

}  // namespace Engine
