#pragma once
// Sounds a particle system: with it when it plays on creation, and, when asked, again each time its
// playback time starts over (a loop wrapped, or it was played anew).

#include "kit/audio/sound_instance.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/particles/particle_system.h"

namespace Tellwick::Kit::Core::Audio {

class ParticleSystemSoundExtension : public Engine::Behaviour {
  ENGINE_OBJECT(ParticleSystemSoundExtension, "Tellwick.Kit.Core.Audio.ParticleSystemSoundExtension",
                Engine::Behaviour)
 public:
  Engine::Ref<SoundInstance> sound;
  bool playOnLoop = false;
  // Found at enable: on this object or its nearest ancestor that has one.
  Engine::Ref<Engine::ParticleSystem> particleSystem;
  float lastTime = 0.0f;

  static void DeclareFields(Engine::Fields<ParticleSystemSoundExtension>& f) {
    f.Add("sound", &ParticleSystemSoundExtension::sound)
        .Add("playOnLoop", &ParticleSystemSoundExtension::playOnLoop);
  }

  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace Tellwick::Kit::Core::Audio
