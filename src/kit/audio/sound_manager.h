#pragma once
// Keeps the last-played records behind the repeat limit of every sound instance, and plays sound
// assets through instances it creates once and reuses.

#include <unordered_map>
#include <vector>

#include "kit/audio/sound_asset.h"
#include "kit/audio/sound_collection.h"
#include "kit/audio/sound_instance.h"
#include "kit/audio/sound_record.h"
#include "kit/core/init/singleton_mb.h"
#include "kit/text/guid.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace Tellwick::Kit::Core::Audio {

class SoundManager : public SingletonMb<SoundManager> {
  ENGINE_OBJECT(SoundManager, "Tellwick.Kit.Core.Audio.SoundManager", SingletonMb<SoundManager>)
 public:
  using InstanceList = std::vector<Engine::Ref<SoundInstance>>;

  Engine::Ref<SoundCollection> soundCollection;
  std::unordered_map<Core::Guid, InstanceList, GuidHash> soundInstances;
  // One entry per identity ever played.
  std::vector<SoundRecord> records;

  static void DeclareFields(Engine::Fields<SoundManager>& f) {
    f.Add("soundCollection", &SoundManager::soundCollection);
  }

  void PlaySound(SoundAsset* soundAsset);
  void PlaySound(SoundAsset* soundAsset, Engine::Vector3 position);
  // The first instance not in use, or a new one.
  SoundInstance* GetInstance(SoundAsset* asset);
  // Registering the asset on first use makes its instances in advance.
  InstanceList& GetInstancesList(SoundAsset* asset);
  InstanceList& GetInstancesList(const Core::Guid& guid);

  void AddRecord(const Core::Guid& guid, float lastPlayTime);
  // 0 for an identity that never played.
  float GetLastPlayTime(const Core::Guid& guid) const;

  void OnDestroyed() override;

 protected:
  void Initialization() override;

 private:
  void UpdateSounds();
  void AddSound(SoundAsset* asset);
  SoundInstance* CreateNewInstance(SoundAsset* asset, InstanceList& list);
  InstanceList& AddInstancesList(const Core::Guid& guid);
  void OnSoundInstanceDestroyed(SoundInstance* source);
};

}  // namespace Tellwick::Kit::Core::Audio
