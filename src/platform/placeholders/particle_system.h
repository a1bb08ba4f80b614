#pragma once
// A particle effect. It emits and draws nothing; the component keeps its play state, so game code
// and tests can see when an effect was started or stopped.

#include "platform/core/component.h"

namespace Engine {

class ParticleSystem : public Component {
  ENGINE_OBJECT(ParticleSystem, "Engine.ParticleSystem", Component)
 public:
  void Play() {
    _playing = true;
    ++_playCount;
  }
  void Stop() { _playing = false; }
  bool IsPlaying() const { return _playing; }
  // How many times Play was called.
  int PlayCount() const { return _playCount; }

 private:
  bool _playing = false;
  int _playCount = 0;
};

}  // namespace Engine
