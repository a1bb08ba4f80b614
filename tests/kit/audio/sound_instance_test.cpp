/*
 * Checks when a sound instance plays, when it holds back, when it switches its object off and what
 * sets its pitch. The tests move the game clock with SetTime, and PlayCounted compares the count
 * from onBeforePlay before and after a call to tell whether it really played. Repeat limits go by
 * guid, not by instance, and the last play time for a guid can be read from the sound manager.
 * Frame is used where the audio itself has to advance or the pitch has to be updated.
 */
#include "kit/audio/sound_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/audio/sound_instance_random_pitch_extension.h"
#include "kit/audio/sound_manager.h"
#include "kit/core/time/time_wrapper_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "sound_fixture.h"

namespace Tellwick::Kit::Core::Audio {
namespace {

using Engine::SceneObject;

class SoundInstanceTest : public SoundFixture {};

// A play is held back when the time since the last one is above zero but below minFrequency. With
// a limit of 0.5 and a play at 10.0, 10.3 is held back and 10.5 goes ahead; a refused play does
// not restart the wait, or 10.5 would be only 0.2 after it.
TEST_F(SoundInstanceTest, RepeatLimitLetsAPlayThroughOnlyOnceMinFrequencyHasPassed) {
  struct Case {
    const char* name;
    float minFrequency;
    std::vector<double> times;
    std::vector<bool> played;
  };
  const Case cases[] = {
      {"HeldBackInsideTheLimit", 0.5f, {10.0, 10.3, 10.5}, {true, false, true}},
      {"ExactlyTheLimitGoesAhead", 0.5f, {10.0, 10.5, 11.0}, {true, true, true}},
      {"NoLimitNeverHoldsBack", 0.0f, {10.0, 10.0, 10.3}, {true, true, true}},
      {"SameFrameIsNotHeldBack", 0.5f, {10.0, 10.0}, {true, true}},
      {"EarlierTimeIsNotHeldBack", 0.5f, {10.0, 9.8}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new guid for each case keeps the last play time of one case from limiting the next.
    SoundInstance* sound = Instance(c.name, RandomGuid(), c.minFrequency);
    std::vector<bool> played;
    for (double time : c.times) {
      SetTime(time);
      played.push_back(PlayCounted(sound));
    }
    EXPECT_EQ(c.played, played);
  }
}

TEST_F(SoundInstanceTest, InstancesSharingAnIdentityShareTheRepeatLimit) {
  const Core::Guid guid = RandomGuid();
  SoundInstance* first = Instance("First", guid, 1.0f);
  SoundInstance* second = Instance("Second", guid, 1.0f);
  SoundInstance* other = Instance("Other", RandomGuid(), 1.0f);

  SetTime(5.0);
  EXPECT_TRUE(PlayCounted(first));
  EXPECT_TRUE(PlayCounted(other));
  SetTime(5.5);
  // Second has not played yet, but First played under the same guid 0.5 s ago, inside the 1 s
  // limit.
  EXPECT_FALSE(PlayCounted(second));
  // Exactly 1 s after the play at 5.0, so the limit no longer holds, and the shared record moves
  // on to 6.0.
  SetTime(6.0);
  EXPECT_TRUE(PlayCounted(second));
  EXPECT_FLOAT_EQ(6.0f, SoundManager::Instance()->GetLastPlayTime(guid));
}

TEST_F(SoundInstanceTest, ChildrenPlayWithTheirParentEachUnderItsOwnLimit) {
  // The children must be there when the parent initializes, as in a loaded template.
  SceneObject* parentObject = SceneObject::Create("Parent");
  SoundInstance* free = Instance("Free", RandomGuid(), 0.0f, parentObject->GetTransform());
  // A child without a sound sits between the two others, so the size of 2 shows that it is passed
  // over.
  SceneObject::Create("Plain", parentObject->GetTransform());
  SoundInstance* limited = Instance("Limited", RandomGuid(), 5.0f, parentObject->GetTransform());
  SoundInstance* parent = Attach(parentObject, RandomGuid(), 0.0f);

  SetTime(10.0);
  EXPECT_TRUE(PlayCounted(parent));
  ASSERT_EQ(2u, parent->children.size());
  EXPECT_EQ(free, parent->children[0].Get());
  EXPECT_EQ(limited, parent->children[1].Get());
  EXPECT_EQ(1, Plays(free));
  EXPECT_EQ(1, Plays(limited));

  // Two seconds later Limited is still inside its own 5 s limit, so its count stays at 1 while the
  // parent and Free reach 2.
  SetTime(12.0);
  PlayCounted(parent);
  EXPECT_EQ(2, Plays(parent));
  EXPECT_EQ(2, Plays(free));
  EXPECT_EQ(1, Plays(limited));
}

TEST_F(SoundInstanceTest, GoesInactiveOnceItsAudioHasEnded) {
  SoundInstance* sound = Instance("Clip", RandomGuid(), 0.0f);
  // The clip lasts 0.5 s: after 0.25 s it still sounds, and after 0.25 + 0.3 = 0.55 s it has
  // ended.
  sound->audioSource->clip = Clip(0.5f);
  SoundInstance* kept = Instance("Kept", RandomGuid(), 0.0f);
  // Kept has no clip and so is soon silent as well; only this flag keeps its object active.
  kept->disableWhenNotPlaying = false;

  sound->Play();
  kept->Play();
  Frame(0.25f);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(sound->GetSceneObject()->IsActiveSelf());
  Frame(0.3f);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_FALSE(sound->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(kept->GetSceneObject()->IsActiveSelf());
}

TEST_F(SoundInstanceTest, PitchFollowsTheWrapperOnlyWhileOneIsSet) {
  auto* wrapper = SceneObject::Create("Slow")->AddComponent<TimeWrapperController>();
  wrapper->Initialize(0.5f);
  SoundInstance* followed = Instance("Followed", RandomGuid(), 0.0f);
  // Without a clip the instance would go inactive as soon as it is found silent, so this keeps it
  // active while the frame updates its pitch.
  followed->disableWhenNotPlaying = false;
  followed->TimeWrapper(wrapper);
  SoundInstance* cleared = Instance("Cleared", RandomGuid(), 0.0f);
  cleared->disableWhenNotPlaying = false;
  cleared->TimeWrapper(wrapper);
  cleared->TimeWrapper(nullptr);

  Frame(0.1f);
  EXPECT_FLOAT_EQ(0.5f, followed->audioSource->pitch);
  EXPECT_FLOAT_EQ(1.0f, cleared->audioSource->pitch);
  EXPECT_FALSE(cleared->HasTimeWrapper());
}

TEST_F(SoundInstanceTest, RandomPitchStaysInItsRangeAndLeavesTheGameStreamAlone) {
  SoundInstance* sound = Instance("Pitched", RandomGuid(), 0.0f);
  auto* pitch = sound->GetSceneObject()->AddComponent<SoundInstanceRandomPitchExtension>();
  pitch->minPitch = 0.8f;
  pitch->maxPitch = 1.2f;
  // Comparing the global generator's state before and after twenty plays shows that the pitches
  // are drawn from somewhere else, so playing sounds cannot shift the game's own random sequence.
  const Engine::Random::State game = Engine::Random::Global().GetState();

  std::vector<float> pitches;
  for (int i = 0; i < 20; ++i) {
    sound->Play();
    pitches.push_back(sound->audioSource->pitch);
  }
  EXPECT_EQ(game, Engine::Random::Global().GetState());
  for (float value : pitches) {
    EXPECT_GE(value, 0.8f);
    EXPECT_LE(value, 1.2f);
  }
  // Guards against a pitch that is in range but never changes.
  EXPECT_NE(pitches.front(), pitches.back());

  // Disabled, it no longer touches the pitch.
  pitch->SetEnabled(false);
  // A known value, so that any change by the disabled extension would show.
  sound->audioSource->pitch = 1.0f;
  sound->Play();
  EXPECT_FLOAT_EQ(1.0f, sound->audioSource->pitch);

  // Enabled again, it also pitches a play that starts from an inactive, pooled object.
  pitch->SetEnabled(true);
  // The pitch is still 1.0 from the step above, so a different value means the extension took part
  // in this very play, although the object was inactive when Play was called.
  sound->GetSceneObject()->SetActive(false);
  sound->Play();
  EXPECT_NE(1.0f, sound->audioSource->pitch);
}

TEST_F(SoundInstanceTest, RandomPitchWithoutAnInstanceDoesNothing) {
  auto* pitch = SceneObject::Create("Alone")->AddComponent<SoundInstanceRandomPitchExtension>();
  EXPECT_FALSE(pitch->soundInstance);
}

}  // namespace
}  // namespace Tellwick::Kit::Core::Audio
