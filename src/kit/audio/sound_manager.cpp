/*
 * Pools sound instances per asset guid and remembers when each guid last played. A play request
 * finds or builds the asset's list, takes the first instance in it that is not active and enabled,
 * or creates one, and calls Play on it. Destroyed instances report back through a static event,
 * which drops them from their list. The play records are separate from the pool and survive its
 * rebuilding.
 */
#include "kit/audio/sound_manager.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/reflection/clone.h"

namespace Tellwick::Kit::Core::Audio {

void SoundManager::Initialization() {
  Super::Initialization();
  UpdateSounds();
  // Removing first leaves a single subscription even if initialization runs again.
  SoundInstance::onDestroyed.Remove(this, &SoundManager::OnSoundInstanceDestroyed);
  SoundInstance::onDestroyed.Add(this, &SoundManager::OnSoundInstanceDestroyed);
}

void SoundManager::OnDestroyed() {
  Super::OnDestroyed();
  SoundInstance::onDestroyed.Remove(this, &SoundManager::OnSoundInstanceDestroyed);
}

void SoundManager::UpdateSounds() {
  // Old instances are destroyed before the collection's assets are registered anew; without a
  // collection the pool stays empty until an asset is played.
  for (auto& [guid, list] : soundInstances) {
    for (const Engine::Ref<SoundInstance>& instance : list)
      if (SoundInstance* alive = instance.Get()) Engine::Destroy(alive);
    list.clear();
  }
  soundInstances.clear();
  if (const SoundCollection* collection = soundCollection.Get())
    for (const Engine::Ref<SoundAsset>& asset : collection->soundAssets) AddSound(asset.Get());
}

void SoundManager::AddSound(SoundAsset* asset) {
  if (asset != nullptr) GetInstancesList(asset);
}

SoundManager::InstanceList& SoundManager::GetInstancesList(SoundAsset* asset) {
  const Core::Guid& guid = asset->Guid();
  if (auto found = soundInstances.find(guid); found != soundInstances.end()) return found->second;
  InstanceList& list = AddInstancesList(guid);
  // With a minimum of 3 the first request makes three idle instances; with 0 the list starts empty
  // and GetInstance creates on demand.
  for (int i = 0; i < asset->minInstanceCount; ++i) CreateNewInstance(asset, list);
  return list;
}

SoundManager::InstanceList& SoundManager::GetInstancesList(const Core::Guid& guid) {
  if (auto found = soundInstances.find(guid); found != soundInstances.end()) return found->second;
  return AddInstancesList(guid);
}

SoundManager::InstanceList& SoundManager::AddInstancesList(const Core::Guid& guid) {
  // The returned reference stays valid while other guids are added, since unordered_map does not
  // move its elements on a rehash.
  return soundInstances[guid];
}

SoundInstance* SoundManager::GetInstance(SoundAsset* asset) {
  InstanceList& list = GetInstancesList(asset);
  for (const Engine::Ref<SoundInstance>& entry : list) {
    SoundInstance* instance = entry.Get();
    // Being picked does not mark an instance as taken: until it is active and enabled, the next
    // call returns the same one.
    if (instance != nullptr && !instance->IsActiveAndEnabled()) return instance;
  }
  return CreateNewInstance(asset, list);
}

SoundInstance* SoundManager::CreateNewInstance(SoundAsset* asset, InstanceList& list) {
  Engine::SceneObject* object = nullptr;
  if (const Engine::SceneObject* original = asset->sourceTemplate.Get())
    object = Engine::Clone(original);
  else
    object = Engine::SceneObject::Create("Sound_" + asset->GetName());
  // Inactive from here on, the object counts as free in GetInstance, and its source is set up
  // before activation.
  object->SetActive(false);

  auto* source = object->GetComponent<Engine::AudioSource>();
  if (source == nullptr) source = object->AddComponent<Engine::AudioSource>();
  source->clip = asset->clip.Get();

  auto* instance = object->GetComponent<SoundInstance>();
  if (instance == nullptr) instance = object->AddComponent<SoundInstance>();
  instance->audioSource = source;
  // OnSoundInstanceDestroyed finds the list by this guid, so it must match the key the instance is
  // stored under.
  instance->guid = asset->Guid();
  source->playOnCreation = false;

  list.emplace_back(instance);
  return instance;
}

void SoundManager::PlaySound(SoundAsset* soundAsset) { GetInstance(soundAsset)->Play(); }

void SoundManager::PlaySound(SoundAsset* soundAsset, Engine::Vector3 position) {
  SoundInstance* instance = GetInstance(soundAsset);
  instance->GetSceneObject()->SetActive(true);
  instance->Play();
  instance->GetTransform()->SetPosition(position);
}

void SoundManager::AddRecord(const Core::Guid& guid, float lastPlayTime) {
  for (SoundRecord& record : records) {
    if (record.id == guid) {
      record.playTime = lastPlayTime;
      return;
    }
  }
  records.push_back({guid, lastPlayTime});
}

float SoundManager::GetLastPlayTime(const Core::Guid& guid) const {
  for (const SoundRecord& record : records)
    if (record.id == guid) return record.playTime;
  return 0.0f;
}

void SoundManager::OnSoundInstanceDestroyed(SoundInstance* source) {
  InstanceList& list = GetInstancesList(source->guid);
  // References that have already gone empty are swept out along with the reported instance.
  std::erase_if(
      list, [source](const Engine::Ref<SoundInstance>& entry) { return !entry || entry.Get() == source; });
}

}  // namespace Tellwick::Kit::Core::Audio
