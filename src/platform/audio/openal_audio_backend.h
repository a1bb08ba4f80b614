/*
 * Voices are indexes into tables held by Device, which is only declared here so that users of this
 * header need no OpenAL headers. Open builds the device and context before the private constructor
 * takes them over. SetListener only stores the listener's place and axes, so a voice follows a
 * moved listener at its next Apply.
 */
#pragma once
// Sound through OpenAL Soft on the default output device.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace Engine {

class OpenAlAudioBackend final : public AudioBackend {
 public:
  // Null, with error set, when no device opens.
  static std::unique_ptr<OpenAlAudioBackend> Open(std::string& error);
  ~OpenAlAudioBackend() override;

  std::string_view Name() const override { return "openal"; }
  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void Play(Voice voice, const AudioClip* clip, const VoiceSettings& settings) override;
  void Stop(Voice voice) override;
  void Apply(Voice voice, const VoiceSettings& settings) override;
  bool IsPlaying(Voice voice) const override;
  double PlaybackTime(Voice voice) const override;
  void SetPlaybackTime(Voice voice, double seconds) override;
  void ForgetClip(std::int64_t clipId) override;
  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
  // The library plays on its own clock, so the frame time is not needed.
  void Advance(double) override {}

 private:
  struct Device;
  explicit OpenAlAudioBackend(std::unique_ptr<Device> device);
  std::unique_ptr<Device> _device;
};

}  // namespace Engine
