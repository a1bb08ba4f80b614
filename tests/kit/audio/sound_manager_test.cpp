/*
 * Checks how the sound manager creates, reuses and forgets the instances it keeps for each sound
 * asset. Asking for an asset's list fills it up to the asset's minInstanceCount with inactive
 * instances; a play takes one that is inactive or adds a new one when all are in use. Lists can be
 * looked up by asset or by guid, and the last play times are kept by guid too. LazyInstance
 * creates the manager when there is none, while Instance only returns the current one.
 */
#include "kit/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/audio/sound_asset.h"
#include "kit/audio/sound_collection.h"
#include "kit/audio/sound_instance.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "sound_fixture.h"

namespace Tellwick::Kit::Core::Audio {
namespace {

using Engine::SceneObject;

class SoundManagerTest : public SoundFixture {
 protected:
  // The returned reference stays valid while more assets are added, because the vector holds
  // pointers and its growth does not move the assets.
  SoundAsset& Asset(const std::string& name, int minInstanceCount) {
    auto& asset = *assets.emplace_back(std::make_unique<SoundAsset>());
    asset.SetName(name);
    asset.minInstanceCount = minInstanceCount;
    return asset;
  }

  std::vector<std::unique_ptr<SoundAsset>> assets;
};

TEST_F(SoundManagerTest, TheFirstPlayAnywhereCreatesTheManager) {
  // This also requires that no manager is left over from an earlier test.
  ASSERT_EQ(nullptr, SoundManager::Instance());
  Instance("Lone", RandomGuid(), 0.0f)->Play();
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ("Tellwick.Kit.Core.Audio.SoundManager", manager->GetSceneObject()->GetName());
}

// The field starts empty and the first call to Guid fills it in. The value must not change
// afterwards, since instances, lists and play times are all matched by it.
TEST_F(SoundManagerTest, AnAssetAnswersWithANonZeroIdentityThatStays) {
  SoundAsset& asset = Asset("Boost", 0);
  ASSERT_TRUE(asset.guid.IsEmpty());
  const Core::Guid first = asset.Guid();
  EXPECT_FALSE(first.IsEmpty());
  EXPECT_EQ(first, asset.Guid());
}

TEST_F(SoundManagerTest, RecordsKeepOneEntryPerIdentity) {
  SoundManager* manager = SoundManager::LazyInstance();
  const Core::Guid a = RandomGuid();
  const Core::Guid b = RandomGuid();
  // An identity with no record answers 0 instead of failing.
  EXPECT_FLOAT_EQ(0.0f, manager->GetLastPlayTime(a));
  manager->AddRecord(a, 1.0f);
  manager->AddRecord(b, 2.0f);
  // The second record for the same guid replaces 1.0 with 3.0, so two entries remain after three
  // calls.
  manager->AddRecord(a, 3.0f);
  EXPECT_FLOAT_EQ(3.0f, manager->GetLastPlayTime(a));
  EXPECT_FLOAT_EQ(2.0f, manager->GetLastPlayTime(b));
  EXPECT_EQ(2u, manager->records.size());
}

TEST_F(SoundManagerTest, TwoPlaysInOneFrameUseTheAdvanceInstanceThenANewOne) {
  SoundAsset& asset = Asset("Whoosh", 1);
  SoundManager* manager = SoundManager::LazyInstance();
  // This is a reference to the manager's own list, so instances added by later plays show up in it
  // without asking again.
  SoundManager::InstanceList& list = manager->GetInstancesList(&asset);
  ASSERT_EQ(1u, list.size());
  SoundInstance* advance = list[0].Get();
  EXPECT_EQ("Sound_Whoosh", advance->GetSceneObject()->GetName());
  EXPECT_FALSE(advance->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(asset.Guid(), advance->guid);
  EXPECT_EQ(advance->GetComponent<Engine::AudioSource>(), advance->audioSource.Get());

  // The first play activates the advance instance. No frame runs before the second, which finds it
  // still in use and has to append another, placed at the given position.
  manager->PlaySound(&asset);
  manager->PlaySound(&asset, {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(2u, list.size());
  EXPECT_TRUE(advance->GetSceneObject()->IsActiveSelf());
  SoundInstance* second = list[1].Get();
  EXPECT_NE(advance, second);
  EXPECT_TRUE(second->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(Engine::Vector3(1.0f, 2.0f, 3.0f), second->GetTransform()->GetPosition());
}

TEST_F(SoundManagerTest, AnInstanceThatWentQuietIsReused) {
  // With a minimum of 0 nothing is made in advance, so the first play creates the only instance
  // and the second must find it inactive again.
  SoundAsset& asset = Asset("Step", 0);
  SoundManager* manager = SoundManager::LazyInstance();
  manager->PlaySound(&asset);
  Frame(0.1f);  // no clip: the audio ends at once and the object goes inactive
  manager->PlaySound(&asset);
  EXPECT_EQ(1u, manager->GetInstancesList(&asset).size());
}

TEST_F(SoundManagerTest, TemplatesAreClonedAndGetTheAssetsClipAndIdentity) {
  SceneObject* original = SceneObject::Create("Smash Template");
  // The template would start playing as soon as it is created. The clones must have this switched
  // off, so that only the manager decides when they sound. The template also has no SoundInstance
  // of its own, so each clone is given one.
  original->AddComponent<Engine::AudioSource>()->playOnCreation = true;
  original->SetActive(false);
  SoundAsset& asset = Asset("Smash", 2);
  asset.sourceTemplate = original;
  asset.clip = Clip(1.0f);

  SoundManager::InstanceList& list = SoundManager::LazyInstance()->GetInstancesList(&asset);
  ASSERT_EQ(2u, list.size());
  for (const Engine::Ref<SoundInstance>& entry : list) {
    SoundInstance* instance = entry.Get();
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(original, instance->GetSceneObject());
    EXPECT_EQ(asset.Guid(), instance->guid);
    EXPECT_EQ(asset.clip.Get(), instance->audioSource->clip.Get());
    EXPECT_FALSE(instance->audioSource->playOnCreation);
  }
}

// Of three instances, the played one leaves the list when destroyed, while the one that was never
// active leaves an empty reference behind. GetInstance has to step over that empty entry and
// return the survivor.
TEST_F(SoundManagerTest, DestroyedInstancesAreNeverHandedOut) {
  SoundAsset& asset = Asset("Crown", 3);
  SoundManager* manager = SoundManager::LazyInstance();
  SoundManager::InstanceList& list = manager->GetInstancesList(&asset);
  SoundInstance* played = list[0].Get();
  SoundInstance* neverActive = list[1].Get();
  SoundInstance* survivor = list[2].Get();
  // Playing activates the object and so sets the instance up, which is what lets its destruction
  // be announced.
  played->Play();
  Engine::DestroyImmediate(played->GetSceneObject());
  // Never active, it was never set up either, so it goes without announcing it.
  Engine::DestroyImmediate(neverActive->GetSceneObject());

  EXPECT_EQ(survivor, manager->GetInstance(&asset));
  ASSERT_EQ(2u, list.size()) << "only the announced one left its list";
  EXPECT_FALSE(list[0]);
  EXPECT_EQ(survivor, list[1].Get());
}

TEST_F(SoundManagerTest, TheCollectionIsRegisteredWhenTheManagerStarts) {
  SoundAsset& wind = Asset("Wind", 1);
  SoundAsset& click = Asset("Click", 3);
  SoundCollection collection;
  collection.soundAssets = {&wind, &click};

  SceneObject* object = SceneObject::Create("Sounds");
  // The manager reads its collection when it starts, so the object is kept inactive until the
  // collection is assigned.
  object->SetActive(false);
  auto* manager = object->AddComponent<SoundManager>();
  manager->soundCollection = &collection;
  object->SetActive(true);

  // A guid alone does not say how many instances an asset wants, so the counts of 1 and 3 show
  // that the assets were registered at start. An unknown guid gives an empty list.
  EXPECT_EQ(1u, manager->GetInstancesList(wind.Guid()).size());
  EXPECT_EQ(3u, manager->GetInstancesList(click.Guid()).size());
  EXPECT_TRUE(manager->GetInstancesList(RandomGuid()).empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core::Audio
