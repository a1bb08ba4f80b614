#pragma once
// The ears of the scene, on the main camera: placed sounds are heard relative to its object.
// The first enabled listener is the one heard.

#include "platform/core/component.h"

namespace Engine {

class AudioListener : public Behaviour {
  ENGINE_OBJECT(AudioListener, "Engine.AudioListener", Behaviour)
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace Engine
