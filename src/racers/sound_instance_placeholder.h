#pragma once
// Stands in for the audio kit's sound instance on pooled sound templates: it plays nothing, but
// keeps count of its plays and its volume so callers can be checked.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class SoundInstancePlaceholder final : public Engine::Behaviour {
  ENGINE_OBJECT(SoundInstancePlaceholder, "Mossbank.Galeway.SoundInstancePlaceholder", Engine::Behaviour)
 public:
  float volume = 1.0f;

  void Play() {
    ++_playCount;
    _playing = true;
  }
  void Stop() { _playing = false; }
  int PlayCount() const { return _playCount; }
  bool IsPlaying() const { return _playing; }

 private:
  int _playCount = 0;
  bool _playing = false;
};

}  // namespace Mossbank::Galeway
