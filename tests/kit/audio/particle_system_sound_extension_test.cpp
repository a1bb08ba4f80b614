/*
 * Checks that a sound follows a particle system found further up the object hierarchy: it plays on
 * enable if the system plays on creation, and again when playback time starts over if that is
 * asked for. Build assembles system, sound and extension under an inactive root and then switches
 * it on, which is when the extension looks for its system. The tests advance the runtime with
 * Frame and read the number of plays from the counter the fixture attaches to each sound.
 */
#include "kit/audio/particle_system_sound_extension.h"

#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"
#include "sound_fixture.h"

namespace Tellwick::Kit::Core::Audio {
namespace {

class ParticleSystemSoundExtensionTest : public SoundFixture {
 protected:
  // A one-second looping system with the extension on a child object, so it has to look upward.
  ParticleSystemSoundExtension* Build(bool playOnCreation, bool playOnLoop) {
    Engine::SceneObject* root = Engine::SceneObject::Create("Dust");
    root->SetActive(false);
    system = root->AddComponent<Engine::ParticleSystem>();
    system->duration = 1.0f;
    system->looping = true;
    system->playOnCreation = playOnCreation;
    // A minimum frequency of 0 turns the repeat limit off, so every play the extension asks for is
    // counted.
    sound = Instance("Dust Sound", RandomGuid(), 0.0f);
    // The clip is shorter than one quarter-second frame, so a play has ended well before the next
    // wrap.
    sound->audioSource->clip = Clip(0.1f);
    Engine::SceneObject* child = Engine::SceneObject::Create("Sound Hook", root->GetTransform());
    auto* extension = child->AddComponent<ParticleSystemSoundExtension>();
    extension->sound = sound;
    extension->playOnLoop = playOnLoop;
    root->SetActive(true);
    return extension;
  }
  // Both point at the objects of the latest Build, so each case in a loop reads a sound whose
  // count starts at zero.
  Engine::ParticleSystem* system = nullptr;
  SoundInstance* sound = nullptr;
};

TEST_F(ParticleSystemSoundExtensionTest, SoundsWithASystemThatPlaysOnCreationAndOnEachWrapWhenAsked) {
  // The second count is cumulative: with both flags set, one play at enable and one for each of
  // two wraps make 3.
  struct Case {
    const char* name;
    bool playOnCreation;
    bool playOnLoop;
    int playsAtEnable;
    int playsAfterTwoWraps;
  };
  const Case cases[] = {
      {"plays on creation and on loop", true, true, 1, 3},
      {"plays on creation only", true, false, 1, 1},
      {"a system started by hand, on loop", false, true, 0, 0},
      {"neither", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystemSoundExtension* extension = Build(c.playOnCreation, c.playOnLoop);
    EXPECT_EQ(system, extension->particleSystem.Get());
    EXPECT_EQ(c.playsAtEnable, Plays(sound));
    // Quarter-second frames for 2.75 s: the playback time starts over twice.
    for (int frame = 0; frame < 11; ++frame) Frame(0.25f);
    EXPECT_EQ(c.playsAfterTwoWraps, Plays(sound));
  }
}

// A restart is seen as playback time falling behind the remembered one. Two frames of normal
// progress give no play; after the second Play the time is lower than before, which counts like a
// loop wrap and sounds once.
TEST_F(ParticleSystemSoundExtensionTest, PlayingTheSystemAnewSoundsItAgain) {
  ParticleSystemSoundExtension* extension = Build(false, true);
  system->Play();
  for (int frame = 0; frame < 2; ++frame) Frame(0.25f);
  EXPECT_EQ(0, Plays(sound));
  system->Play();  // back to playback time 0
  Frame(0.25f);
  EXPECT_EQ(1, Plays(sound));
  EXPECT_LT(extension->lastTime, 0.5f);
}

// Neither a system nor a sound is assigned, so the eight frames with looping on also show that
// updating copes with both references empty.
TEST_F(ParticleSystemSoundExtensionTest, WithoutASystemOrASoundNothingHappens) {
  Engine::SceneObject* lone = Engine::SceneObject::Create("Lone");
  lone->SetActive(false);
  auto* extension = lone->AddComponent<ParticleSystemSoundExtension>();
  extension->playOnLoop = true;
  lone->SetActive(true);
  for (int frame = 0; frame < 8; ++frame) Frame(0.25f);
  EXPECT_FALSE(extension->particleSystem);
}

}  // namespace
}  // namespace Tellwick::Kit::Core::Audio
