#pragma once
// Stands in for the audio kit's sound instance on pooled sound templates: it plays nothing yet, but
// keeps count of its plays so callers can be checked.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class SoundInstancePlaceholder final : public Engine::Behaviour {
  ENGINE_OBJECT(SoundInstancePlaceholder, "Mossbank.Galeway.SoundInstancePlaceholder", Engine::Behaviour)
 public:
  void Play() { ++_playCount; }
  void Stop() {}
  int PlayCount() const { return _playCount; }

 private:
  int _playCount = 0;
};

}  // namespace Mossbank::Galeway
