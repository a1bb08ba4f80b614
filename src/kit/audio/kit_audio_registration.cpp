/*
 * Registers the audio kit's types, once the platform and kit modules they build on have registered
 * theirs.
 */
#include "kit/audio/kit_audio_registration.h"

#include "kit/audio/particle_system_sound_extension.h"
#include "kit/audio/sound_asset.h"
#include "kit/audio/sound_collection.h"
#include "kit/audio/sound_instance.h"
#include "kit/audio/sound_instance_random_pitch_extension.h"
#include "kit/audio/sound_manager.h"
#include "kit/core/kit_core_registration.h"
#include "kit/text/kit_text_registration.h"
#include "platform/audio/audio_registration.h"
#include "platform/core/type_info.h"
#include "platform/particles/particles_registration.h"

namespace Tellwick::Kit::Core::Audio {

void RegisterKitAudioTypes() {
  ::Engine::RegisterPlatformAudioTypes();
  ::Engine::RegisterPlatformParticlesTypes();
  // The base classes of the types below live in these two modules: InitializedBehaviour in core,
  // GameAsset in text.
  RegisterKitCoreTypes();
  RegisterKitTextTypes();
  Engine::TypeRegistry::Register<SoundAsset>();
  Engine::TypeRegistry::Register<SoundCollection>();
  Engine::TypeRegistry::Register<SoundInstance>();
  Engine::TypeRegistry::Register<SoundInstanceRandomPitchExtension>();
  Engine::TypeRegistry::Register<SoundManager>();
  // Refers to both a SoundInstance and a platform ParticleSystem, which is why the particle types
  // are registered above as well.
  Engine::TypeRegistry::Register<ParticleSystemSoundExtension>();
}

}  // namespace Tellwick::Kit::Core::Audio
