#pragma once
// Gives each play of a sound instance a fresh pitch between two bounds. The pitch draws come from a
// stream of their own: sounds must never shift the race's random sequence.

#include "kit/audio/sound_instance.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/random.h"

namespace Tellwick::Kit::Core::Audio {

class SoundInstanceRandomPitchExtension : public Engine::Behaviour {
  ENGINE_OBJECT(SoundInstanceRandomPitchExtension,
                "Tellwick.Kit.Core.Audio.SoundInstanceRandomPitchExtension", Engine::Behaviour)
 public:
  // Unset: the sound instance on this object.
  Engine::Ref<SoundInstance> soundInstance;
  float minPitch = 1.0f;
  float maxPitch = 1.0f;

  static void DeclareFields(Engine::Fields<SoundInstanceRandomPitchExtension>& f) {
    f.Add("soundInstance", &SoundInstanceRandomPitchExtension::soundInstance)
        .Add("minPitch", &SoundInstanceRandomPitchExtension::minPitch)
        .Add("maxPitch", &SoundInstanceRandomPitchExtension::maxPitch);
  }

  static Engine::Random& PitchStream();

  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  // Listening from the first enable on, rather than between each enable and disable, keeps a pooled
  // sound's reuse free of listener-list copies.
  Engine::Ref<SoundInstance> _listeningTo;

  void OnBeforePlay(SoundInstance* instance);
};

}  // namespace Tellwick::Kit::Core::Audio
