#pragma once
// The backend of headless runs and machines without a device: no sound, but every voice keeps its
// playback time from the frame time it is given, so a run repeats exactly. It counts the plays of
// each clip, so a headless run can tell what would have been heard.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace Engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  SilentAudioBackend();
  std::string_view Name() const override { return "silent"; }

  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void Play(Voice voice, const AudioClip* clip, const VoiceSettings& settings) override;
  void Stop(Voice voice) override;
  void Apply(Voice voice, const VoiceSettings& settings) override;
  bool IsPlaying(Voice voice) const override;
  double PlaybackTime(Voice voice) const override;
  void SetPlaybackTime(Voice voice, double seconds) override;
  void ForgetClip(std::int64_t clipId) override;
  void SetListener(const Vector3&, const Vector3&, const Vector3&) override {}
  void Advance(double deltaTime) override;

  // How often a clip (by its instance id) was started since this backend was made.
  std::uint64_t PlayCount(std::int64_t clipId) const;

 private:
  struct State {
    std::int64_t clip = 0;
    double length = 0.0;
    double time = 0.0;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool inUse = false;
  };
  State* Find(Voice voice);
  const State* Find(Voice voice) const;

  std::vector<State> _voices;
  std::vector<Voice> _free;
  std::vector<std::pair<std::int64_t, std::uint64_t>> _plays;  // clip id, plays
};

}  // namespace Engine
