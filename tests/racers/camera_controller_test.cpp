/*
 * Checks which of a rig's three cameras is active, and how loud its wind is, as the racer's speed,
 * ground contact and ragdoll state change. Setup comes first, because it builds the racer that
 * MakeRig hands to the rig and then holds physics still. Frame sets a speed and runs a single
 * frame, after which the tests read the cameras through Active and the loudness from the audio
 * source.
 */
#include "racers/camera_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "kit/audio/sound_instance.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/virtual_camera.h"
#include "ragdoll_racer_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::VirtualCamera;

class CameraControllerTest : public RagdollRacerFixture {
 protected:
  // Makes the easing easy to follow: the wind volume covers a quarter of the remaining way in each
  // such frame.
  static constexpr float kFrame = 0.25f;

  // A grounded racer, or one just let go high above the ground, with its physics then stopped so
  // each test sets the racer's state by hand.
  void Setup(bool airborne = false) {
    FlatGround();
    racer = MakeRagdollRacer({0.0f, airborne ? 30.0f : 0.02f, 0.0f});
    Step(5);
    ASSERT_EQ(!airborne, racer.motor->GroundingStatus().isStableOnGround);
    // A fixed step this long never comes due, so physics leaves the racer's ground contact alone.
    // The larger maximum below it keeps a frame of 0.25 s from being cut short.
    runtime.Time().fixedDeltaTime = 1e6f;
    runtime.Time().maximumDeltaTime = 1.0f;
  }

  // The rig as a level scene authors it: only the idle camera active unless told otherwise.
  void MakeRig(bool withRacer = true, bool withWind = true, bool runningActive = false) {
    auto* root = Engine::SceneObject::Create("Rig");
    // Inactive until the cameras, racer and wind are wired, because the rig already uses them when
    // it is enabled.
    root->SetActive(false);
    rig = root->AddComponent<CameraController>();
    idle = Cam("Idle", root, true);
    running = Cam("Running", root, runningActive);
    air = Cam("Air", root, false);
    rig->idleCam = idle;
    rig->runningCam = running;
    rig->airCam = air;
    rig->maxWindSound = 0.8f;
    if (withRacer) rig->entity = racer.entity;
    if (withWind) {
      auto* windObject = Engine::SceneObject::Create("Wind", root->GetTransform());
      windSource = windObject->AddComponent<Engine::AudioSource>();
      windSource->clip = LoopClip();
      windSource->loop = true;
      wind = windObject->AddComponent<Tellwick::Kit::Core::Audio::SoundInstance>();
      rig->windSound = wind;
    }
    root->SetActive(true);
  }

  static VirtualCamera* Cam(const char* name, Engine::SceneObject* parent, bool active) {
    auto* object = Engine::SceneObject::Create(name, parent->GetTransform());
    object->SetActive(active);
    return object->AddComponent<VirtualCamera>();
  }

  void Frame(float speedPercentage) {
    racer.cc->currentSpeedPercentage = speedPercentage;
    runtime.RunFrame(kFrame);
  }

  // Which of idle, running, air are active, as "IRA" with dashes for inactive ones.
  std::string Active() const {
    std::string s;
    s += idle->GetSceneObject()->IsActiveSelf() ? 'I' : '-';
    s += running->GetSceneObject()->IsActiveSelf() ? 'R' : '-';
    s += air->GetSceneObject()->IsActiveSelf() ? 'A' : '-';
    return s;
  }

  RagdollRacer racer;
  CameraController* rig = nullptr;
  VirtualCamera* idle = nullptr;
  VirtualCamera* running = nullptr;
  VirtualCamera* air = nullptr;
  Tellwick::Kit::Core::Audio::SoundInstance* wind = nullptr;
  Engine::AudioSource* windSource = nullptr;
};

TEST_F(CameraControllerTest, BeforeTheFirstFrameTheCamerasFollowTheRacerAndTheWindStartsSilent) {
  Setup();
  MakeRig();
  Frame(0.0f);
  EXPECT_TRUE(rig->IsEnabled());
  for (VirtualCamera* cam : {idle, running, air}) {
    EXPECT_EQ(racer.entity->followTarget.Get(), cam->follow.Get()) << cam->GetName();
    EXPECT_EQ(racer.entity->followTarget.Get(), cam->lookAt.Get()) << cam->GetName();
  }
  ASSERT_EQ(3u, rig->cams.size());  // inactive ones too
  EXPECT_TRUE(wind->IsPlaying());
  EXPECT_FLOAT_EQ(0.0f, windSource->volume);
}

TEST_F(CameraControllerTest, TheChoiceFollowsSpeedOnTheGround) {
  Setup();
  MakeRig();
  // The limit is 0.1 and belongs to running: 0.0999 gives idle, 0.1 gives running. Going up and
  // down again shows that the choice depends on the present speed alone.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "I--"}, {0.5f, "-R-"}, {0.0999f, "I--"}, {0.1f, "-R-"}, {1.5f, "-R-"}, {0.05f, "I--"},
  };
  for (const auto& [speed, active] : cases) {
    Frame(speed);
    EXPECT_EQ(active, Active()) << speed;
  }
}

TEST_F(CameraControllerTest, AnAirborneRacerGetsTheAirCameraAtAnySpeed) {
  Setup(true);
  MakeRig();
  for (float speed : {0.0f, 0.5f}) {
    Frame(speed);
    EXPECT_EQ("--A", Active()) << speed;
    EXPECT_EQ(air, rig->currentCam.Get());
  }
}

TEST_F(CameraControllerTest, ACrashedRacerGetsTheIdleCameraAndTheWindHoldsItsVolume) {
  Setup();
  MakeRig();
  Level().isPlaying = true;
  Frame(0.5f);  // target 0.8 * 0.5: a quarter of the way there
  EXPECT_NEAR(0.1f, windSource->volume, 1e-6f);
  EXPECT_EQ("-R-", Active());
  racer.ragdoll->IsRagdoll(true);
  for (int i = 0; i < 3; ++i) {
    Frame(1.0f);
    EXPECT_EQ("I--", Active());
    EXPECT_NEAR(0.1f, windSource->volume, 1e-6f);
  }
  racer.ragdoll->IsRagdoll(false);
  Frame(1.0f);
  // Easing goes on from the held volume, not from zero: 0.1 + 0.7 * 0.25 = 0.275.
  EXPECT_NEAR(0.1f + (0.8f - 0.1f) * 0.25f, windSource->volume, 1e-6f);
}

TEST_F(CameraControllerTest, WindFollowsSpeedWhileTheRaceRunsAndEasesToSilenceOtherwise) {
  Setup();
  MakeRig();
  Level().isPlaying = true;
  // The volume goes 0.2, then 0.35, then back to 0.2625 as the target falls to zero.
  const float speeds[] = {2.0f, 2.0f, -1.0f};  // clamped to 1 and 0
  float expected = 0.0f;
  for (float speed : speeds) {
    Frame(speed);
    const float target = speed > 1.0f ? 0.8f : 0.0f;
    expected += (target - expected) * 0.25f;
    EXPECT_NEAR(expected, windSource->volume, 1e-6f) << speed;
  }
  // The racer keeps its full speed, so the falling volume comes from the race being off.
  Level().isPlaying = false;
  for (int i = 0; i < 3; ++i) {
    Frame(1.0f);
    expected *= 0.75f;
    EXPECT_NEAR(expected, windSource->volume, 1e-6f);
  }
}

TEST_F(CameraControllerTest, WithoutAWindSoundOnlyTheWindIsSkipped) {
  Setup();
  MakeRig(true, false);
  Level().isPlaying = true;
  Frame(0.5f);
  EXPECT_EQ("-R-", Active());
}

TEST_F(CameraControllerTest, CamerasKeepTheirAuthoredStatesUntilTheChoiceFirstChanges) {
  Setup();
  MakeRig(true, true, true);  // idle and running both authored active
  Frame(0.0f);
  Frame(0.0f);
  EXPECT_EQ("IR-", Active());  // idle was already the current choice from the enable step
  // The first real change sets all three cameras, which also turns off the idle one that was
  // authored active.
  Frame(0.5f);
  EXPECT_EQ("-R-", Active());
  Frame(0.0f);
  EXPECT_EQ("I--", Active());
}

TEST_F(CameraControllerTest, ARigWithoutARacerDisablesItself) {
  Setup();
  MakeRig(false);
  Frame(0.5f);
  EXPECT_FALSE(rig->IsEnabled());
  EXPECT_EQ("I--", Active());
  EXPECT_EQ(nullptr, idle->follow.Get());

  // Giving the rig a racer later has to do what the enable step could not: switch the rig back on
  // and aim the cameras.
  rig->SetEntity(racer.entity);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_EQ(racer.entity->followTarget.Get(), running->lookAt.Get());
  Frame(0.5f);
  EXPECT_EQ("-R-", Active());

  // Losing the racer mid-race: back to idle and off.
  runtime.DestroyImmediate(racer.object);
  Frame(0.5f);
  EXPECT_FALSE(rig->IsEnabled());
  EXPECT_EQ("I--", Active());
}

TEST_F(CameraControllerTest, SetCamActivatesExactlyTheChosenCamera) {
  Setup();
  MakeRig();
  Frame(0.0f);
  rig->SetCam(air);
  EXPECT_EQ("--A", Active());
  EXPECT_EQ(air, rig->currentCam.Get());
  // Switched off without the rig knowing, so a repeated choice that did any work would turn it on
  // again.
  air->GetSceneObject()->SetActive(false);
  rig->SetCam(air);  // already current: nothing happens
  EXPECT_EQ("---", Active());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
