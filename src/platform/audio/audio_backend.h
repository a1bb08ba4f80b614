#pragma once
// What plays sound: a device, or a silent clock that only keeps time. Voices are small integer
// handles the backend reuses, so playing and stopping allocate nothing once the pool has grown.

#include <cstdint>
#include <string_view>

#include "platform/math/vector3.h"

namespace Engine {

class AudioClip;

struct VoiceSettings {
  float volume = 1.0f;
  float pitch = 1.0f;  // playback speed; also shifts the tone on a device
  bool loop = false;
  float spatialBlend = 0.0f;  // 0: flat, 1: fully placed at position
  Vector3 position{};
};

class AudioBackend {
 public:
  using Voice = int;
  static constexpr Voice kNoVoice = -1;

  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;

  virtual Voice CreateVoice() = 0;
  virtual void DestroyVoice(Voice voice) = 0;

  // Starts clip from its beginning; a null or empty clip plays nothing.
  virtual void Play(Voice voice, const AudioClip* clip, const VoiceSettings& settings) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void Apply(Voice voice, const VoiceSettings& settings) = 0;
  virtual bool IsPlaying(Voice voice) const = 0;
  // Seconds into the clip (at pitch 1), wrapped when looping; 0 once stopped.
  virtual double PlaybackTime(Voice voice) const = 0;
  virtual void SetPlaybackTime(Voice voice, double seconds) = 0;

  // The clip with this instance id is going away: voices playing it stop, and what the backend made
  // of it is freed.
  virtual void ForgetClip(std::int64_t clipId) = 0;

  virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
  // Once a frame, with the engine's frame time.
  virtual void Advance(double deltaTime) = 0;
};

}  // namespace Engine
