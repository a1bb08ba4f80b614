/*
 * Holds a list of sound assets that is stored and loaded as one asset.
 */
#pragma once
// The sound assets a manager registers when it starts.

#include <vector>

#include "kit/audio/sound_asset.h"
#include "kit/text/game_asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core::Audio {

class SoundCollection : public GameAsset {
  ENGINE_OBJECT(SoundCollection, "Tellwick.Kit.Core.Audio.SoundCollection", GameAsset)
 public:
  // Entries are references and may be empty, so check each one before using it.
  std::vector<Engine::Ref<SoundAsset>> soundAssets;

  static void DeclareFields(Engine::Fields<SoundCollection>& f) {
    f.Add("soundAssets", &SoundCollection::soundAssets);
  }
};

}  // namespace Tellwick::Kit::Core::Audio
