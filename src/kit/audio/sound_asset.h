#pragma once
// A sound the manager can play by asset: its clip, the template each instance is cloned from and how
// many instances are made ahead of the first play.

#include "kit/text/game_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Core::Audio {

class SoundAsset : public GameAsset {
  ENGINE_OBJECT(SoundAsset, "Tellwick.Kit.Core.Audio.SoundAsset", GameAsset)
 public:
  Engine::Ref<Engine::AudioClip> clip;
  // None: each instance is an empty object.
  Engine::Ref<Engine::SceneObject> sourceTemplate;
  int minInstanceCount = 0;

  static void DeclareFields(Engine::Fields<SoundAsset>& f) {
    f.Add("clip", &SoundAsset::clip)
        .Add("sourceTemplate", &SoundAsset::sourceTemplate)
        .Add("minInstanceCount", &SoundAsset::minInstanceCount);
  }

  // Plays are recorded under this identity, so an asset must never answer with the all-zero one.
  const Core::Guid& Guid() {
    ValidateGuid();
    return guid;
  }

  void OnLoaded() override;
};

}  // namespace Tellwick::Kit::Core::Audio
