#pragma once
// The type name the level scenes and the smash template still give their sound objects. It is a
// sound instance like any other, so those objects play through their audio source (silence when
// they have none) until the content names the kit's type itself.

#include "kit/audio/sound_instance.h"

namespace Mossbank::Galeway {

class SoundInstancePlaceholder final : public Tellwick::Kit::Core::Audio::SoundInstance {
  ENGINE_OBJECT(SoundInstancePlaceholder, "Mossbank.Galeway.SoundInstancePlaceholder",
                Tellwick::Kit::Core::Audio::SoundInstance)
};

}  // namespace Mossbank::Galeway
