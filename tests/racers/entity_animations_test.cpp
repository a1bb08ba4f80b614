/*
 * Checks which clip a racer plays, how fast the run clip goes and what a ragdoll does to playback.
 * Animate wires clips, player, entity and ragdoll together; the tests then set the motor's base
 * velocity, call OnFrame by hand and read the player's state. The fade test moves the player's
 * time on with Advance, so a weight can be measured at an exact moment. The crash test must step
 * physics once first, because the component subscribes to the ragdoll there.
 */
#include "racers/entity_animations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "presentation_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

class EntityAnimationsTest : public PresentationFixture {
 protected:
  EntityAnimations* Animate(const RagdollRacer& racer) {
    idle = MakeClip("pelvis", 1.0f, true);
    run = MakeClip("pelvis", 0.8f, true);
    fly = MakeClip("pelvis", 1.2f, true);
    player = AddPlayer(racer.object, {{"Idle", idle}, {"Run", run}, {"Fly", fly}});
    auto* animations = racer.object->AddComponent<EntityAnimations>();
    animations->entity = racer.entity;
    animations->animationPlayer = player;
    animations->idle = idle;
    animations->move = run;
    animations->fly = fly;
    // The ragdoll gets the same player, since the crash test expects turning the ragdoll on to
    // stop and disable it.
    racer.ragdoll->animator = player;
    return animations;
  }

  Engine::AnimationClip* idle = nullptr;
  Engine::AnimationClip* run = nullptr;
  Engine::AnimationClip* fly = nullptr;
  // Holds the player of the latest Animate call. A test that animates two racers has to read each
  // player from its own component, as the first test does.
  Engine::AnimationPlayer* player = nullptr;
};

TEST_F(EntityAnimationsTest, TheClipFollowsGroundAndSpeedAndFadesOverItsOwnTime) {
  FlatGround();
  RagdollRacer standing = StandingRacer();
  RagdollRacer falling = AirborneRacer();
  EntityAnimations* onGround = Animate(standing);
  EntityAnimations* inAir = Animate(falling);
  struct Case {
    const char* name;
    bool airborne;
    Engine::Vector3 velocity;
    const char* from;  // what plays before, so the choice fades
    const char* expected;
    float weightAfterTenthSecond;
  };
  // The expected weights give the fade times: 0.5 after 0.1 s is a 0.2 s fade, and 0.2 is a 0.5 s
  // fade for Fly. The run threshold is on squared speed and inclusive: 0.49 squared plus 0.5
  // squared is 0.4901 and stays Idle, while 0.5 squared twice is 0.5 and runs.
  const Case cases[] = {
      {"standing still", false, {0.0f, 0.0f, 0.0f}, "Run", "Idle", 0.5f},
      {"just below the threshold", false, {0.49f, 0.0f, 0.5f}, "Run", "Idle", 0.5f},
      {"squared speed exactly 0.5", false, {0.5f, 0.0f, 0.5f}, "Idle", "Run", 0.5f},
      {"running", false, {0.0f, 0.0f, 12.0f}, "Idle", "Run", 0.5f},
      {"in the air, however fast", true, {0.0f, 0.0f, 12.0f}, "Idle", "Fly", 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RagdollRacer& racer = c.airborne ? falling : standing;
    EntityAnimations* animations = c.airborne ? inAir : onGround;
    Engine::AnimationPlayer* target = animations->animationPlayer.Get();
    racer.motor->SetBaseVelocity(c.velocity);
    ASSERT_TRUE(target->Play(c.from));
    animations->OnFrame();
    EXPECT_EQ(c.expected, target->CurrentState());
    EXPECT_FLOAT_EQ(0.0f, target->CurrentWeight());
    target->Advance(0.1f);
    EXPECT_NEAR(c.weightAfterTenthSecond, target->CurrentWeight(), 1e-5f);
    // A clip already playing is left alone: no restart, no new fade.
    animations->OnFrame();
    EXPECT_NEAR(c.weightAfterTenthSecond, target->CurrentWeight(), 1e-5f);
  }
}

TEST_F(EntityAnimationsTest, TheRunSpeedRisesWithSpeedFromHalfAndStopsAtItsMaximum) {
  FlatGround();
  RagdollRacer racer = StandingRacer();
  EntityAnimations* animations = Animate(racer);
  // Well above the run threshold, so OnFrame picks Run, the state whose speed the cases read.
  racer.motor->SetBaseVelocity({0.0f, 0.0f, 10.0f});
  struct Case {
    float authored;
    float speedPercentage;
    float expected;
  };
  // The expected speed is 0.5 + (authored - 0.5) * percentage, with the percentage held to 0..1:
  // authored 2 at 0.5 gives 0.5 + 1.5 * 0.5 = 1.25, and 1.6 counts as 1.
  const Case cases[] = {
      {1.0f, 0.0f, 0.5f},  {1.0f, 0.5f, 0.75f}, {1.0f, 1.0f, 1.0f},  {1.0f, 1.6f, 1.0f},
      {1.0f, -0.3f, 0.5f}, {2.0f, 1.0f, 2.0f},  {2.0f, 0.5f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "authored " << c.authored << " at " << c.speedPercentage);
    animations->moveSpeedAnimationSpeed = c.authored;
    racer.cc->CurrentSpeedPercentage(c.speedPercentage);
    animations->OnFrame();
    ASSERT_EQ("Run", player->CurrentState());
    EXPECT_FLOAT_EQ(c.expected, player->StateSpeed("Run"));
  }
}

TEST_F(EntityAnimationsTest, ACrashedRacerGoesLimpAndARevivedOneRunsAgain) {
  FlatGround();
  RagdollRacer racer = StandingRacer();
  EntityAnimations* animations = Animate(racer);
  Step();  // subscribes to the ragdoll
  racer.motor->SetBaseVelocity({0.0f, 0.0f, 10.0f});
  animations->OnFrame();
  ASSERT_EQ("Run", player->CurrentState());

  racer.ragdoll->IsRagdoll(true);
  EXPECT_TRUE(player->CurrentState().empty()) << "all animation stops";
  EXPECT_FALSE(player->IsEnabled()) << "the ragdoll owns the bones";
  animations->OnFrame();
  EXPECT_TRUE(player->CurrentState().empty()) << "no choice while a ragdoll";

  racer.ragdoll->IsRagdoll(false);
  EXPECT_TRUE(player->IsEnabled());
  EXPECT_TRUE(player->CurrentState().empty()) << "nothing until the next frame's choice";
  racer.motor->SetBaseVelocity({0.0f, 0.0f, 10.0f});
  animations->OnFrame();
  EXPECT_EQ("Run", player->CurrentState());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
