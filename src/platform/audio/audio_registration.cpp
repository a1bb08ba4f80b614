/*
 * Registers the audio types after the asset types they build on, and ties two file extensions to
 * one importer.
 */
#include "platform/audio/audio_registration.h"

#include "platform/assets/asset_store.h"
#include "platform/assets/assets_registration.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_import.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_info.h"

namespace Engine {

void RegisterPlatformAudioTypes() {
  RegisterPlatformAssetsTypes();
  TypeRegistry::Register<AudioClip>();
  TypeRegistry::Register<AudioSource>();
  TypeRegistry::Register<AudioListener>();
  // One importer serves both extensions because libsndfile recognises the format from the bytes,
  // not from the name.
  AssetStore::RegisterImporter(AudioClip::StaticType(), ".wav", &ImportAudioClip);
  AssetStore::RegisterImporter(AudioClip::StaticType(), ".ogg", &ImportAudioClip);
}

}  // namespace Engine
