// Sounds allocate nothing in a steady frame: an asset played through the manager every few frames
// (its instances going quiet and coming back), a wrapper-driven pitch and a random pitch per play.

#include <gtest/gtest.h>

#include <cstdint>

#include "counting_allocator.h"
#include "kit/audio/sound_asset.h"
#include "kit/audio/sound_instance.h"
#include "kit/audio/sound_instance_random_pitch_extension.h"
#include "kit/audio/sound_manager.h"
#include "kit/core/time/time_wrapper_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace {

using Tellwick::Kit::Core::Audio::SoundAsset;
using Tellwick::Kit::Core::Audio::SoundInstance;
using Tellwick::Kit::Core::Audio::SoundInstanceRandomPitchExtension;
using Tellwick::Kit::Core::Audio::SoundManager;

// Plays a short clip through the sound manager on every third frame while a separate looping sound
// runs at a pitch set by a time wrapper. After 120 warm-up frames it records how many instances
// the asset has, then counts heap allocations over 300 more. An unchanged instance count together
// with zero allocations shows that later plays were served by existing instances.
TEST(SteadySoundFrame, PooledPlaysAndPitchChangesAllocateNothing) {
  Engine::AudioClip clip;
  clip.channels = 1;
  clip.frequency = 1000;
  clip.samples.assign(100, 0);  // 0.1 s: each instance goes quiet within a few frames
  Engine::Runtime runtime;

  Engine::SceneObject* original = Engine::SceneObject::Create("Step Template");
  original->SetActive(false);
  original->AddComponent<Engine::AudioSource>();
  original->AddComponent<SoundInstance>();
  auto* pitch = original->AddComponent<SoundInstanceRandomPitchExtension>();
  pitch->minPitch = 0.9f;
  pitch->maxPitch = 1.1f;
  SoundAsset steps;
  steps.SetName("Steps");
  steps.clip = &clip;
  steps.sourceTemplate = original;
  steps.minInstanceCount = 2;

  auto* slow =
      Engine::SceneObject::Create("Slow")->AddComponent<Tellwick::Kit::Core::TimeWrapperController>();
  slow->Initialize(0.5f);
  Engine::SceneObject* windObject = Engine::SceneObject::Create("Wind");
  auto* windSource = windObject->AddComponent<Engine::AudioSource>();
  windSource->clip = &clip;
  // The clip lasts only 0.1 s, so without looping the wind would stop early and the closing
  // IsPlaying check would fail.
  windSource->loop = true;
  auto* wind = windObject->AddComponent<SoundInstance>();
  wind->TimeWrapper(slow);
  wind->Play();

  SoundManager* manager = SoundManager::LazyInstance();
  int plays = 0;
  auto frame = [&](int i) {
    // Plays start 0.05 s apart, while a clip lasts about 0.09 to 0.11 s at pitches 1.1 to 0.9.
    // Neighbouring plays overlap, so one instance is not enough, yet earlier ones soon fall quiet.
    if (i % 3 == 0) {
      manager->PlaySound(&steps, {static_cast<float>(i), 0.0f, 0.0f});
      ++plays;
    }
    runtime.RunFrame(1.0f / 60.0f);
  };
  for (int i = 0; i < 120; ++i) frame(i);
  // Read before the baseline, so the lookup itself stays out of the count.
  const std::size_t instances = manager->GetInstancesList(&steps).size();

  const std::uint64_t before = HeapAllocationCount();
  // Continuing from 120 keeps the three-frame rhythm unbroken and puts 100 plays inside the
  // measured stretch.
  for (int i = 120; i < 420; ++i) frame(i);
  const std::uint64_t made = HeapAllocationCount() - before;

  EXPECT_EQ(0u, made);
  EXPECT_EQ(instances, manager->GetInstancesList(&steps).size()) << "quiet instances were reused";
  // The full run makes 420 / 3 = 140 plays.
  EXPECT_GT(plays, 100);
  EXPECT_TRUE(wind->IsPlaying());
  EXPECT_FLOAT_EQ(0.5f, windSource->pitch);
}

}  // namespace
