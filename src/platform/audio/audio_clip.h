#pragma once
// A sound decoded once, at load, to 16-bit samples (interleaved when it has two channels), so playing
// it never touches the file or a decoder again.

#include <cstdint>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

class AudioClip : public Asset {
  ENGINE_OBJECT(AudioClip, "Engine.AudioClip", Asset)
 public:
  int channels = 0;
  int frequency = 0;                  // sample frames per second
  std::vector<std::int16_t> samples;  // FrameCount() * channels

  ~AudioClip() override;

  std::int64_t FrameCount() const {
    return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  }
  // Seconds at pitch 1; 0 for an empty clip.
  double Length() const { return frequency > 0 ? static_cast<double>(FrameCount()) / frequency : 0.0; }
};

}  // namespace Engine
