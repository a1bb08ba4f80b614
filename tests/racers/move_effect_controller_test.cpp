/*
 * Checks which dust, boost particles and boost sound play for a given grounding, boost flag and
 * speed. Effects gives a racer the controller with its six effects, and Showing packs what plays
 * into one short string, so a single comparison also catches an effect that should be silent. The
 * tests write boost and speed into the racer's controller and then call OnFrame themselves.
 */
#include "racers/move_effect_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "presentation_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

class MoveEffectControllerTest : public PresentationFixture {
 protected:
  // Call this once the racer has settled: the effects hang under the live racer's root, and the
  // tests drive the controller through OnFrame.
  MoveEffectController* Effects(const RagdollRacer& racer) {
    Engine::Transform* root = racer.object->GetTransform();
    auto* effects = racer.object->AddComponent<MoveEffectController>();
    effects->entity = racer.entity;
    effects->groundParticles1 = Effect("dust 1", root);
    effects->groundParticles2 = Effect("dust 2", root);
    effects->groundParticles3 = Effect("dust 3", root);
    effects->boostParticlesRing = Effect("ring", root);
    effects->boostParticlesGround = Effect("ground boost", root);
    effects->boostSound = Sound("boost", root);
    return effects;
  }

  // What shows, as letters: 1 2 3 dust, R ring, G ground boost, S boost sound.
  static std::string Showing(const MoveEffectController& e) {
    // Letters are added in a fixed order, so an expected string must keep it: "RGS", not "SRG". An
    // empty string means nothing plays.
    std::string out;
    if (e.groundParticles1->IsPlaying()) out += '1';
    if (e.groundParticles2->IsPlaying()) out += '2';
    if (e.groundParticles3->IsPlaying()) out += '3';
    if (e.boostParticlesRing->IsPlaying()) out += 'R';
    if (e.boostParticlesGround->IsPlaying()) out += 'G';
    if (e.boostSound->IsPlaying()) out += 'S';
    return out;
  }
};

TEST_F(MoveEffectControllerTest, DustAndBoostEffectsFollowGroundBoostAndSpeed) {
  FlatGround();
  RagdollRacer standing = StandingRacer();
  // Making this racer steps the whole world, the standing racer included. Both racers are
  // therefore made before any effects are attached.
  RagdollRacer falling = AirborneRacer();
  MoveEffectController* onGround = Effects(standing);
  MoveEffectController* inAir = Effects(falling);
  struct Case {
    bool airborne;
    bool boost;
    float speed;
    const char* expected;
  };
  // In order: each case starts from what the one before left showing.
  const Case cases[] = {
      {false, false, 0.0f, "1"},     {false, false, 0.49f, "1"},  {false, false, 0.5f, "12"},
      {false, false, 0.79f, "12"},   {false, false, 0.8f, "123"}, {false, false, 1.2f, "123"},
      {false, false, 1.21f, "123G"}, {false, true, 1.3f, "RGS"},   // boosting: ring and sound instead of dust
      {false, true, 0.9f, "RS"},     {false, false, 0.9f, "123"},  // boost over: the sound goes, dust is back
      {false, false, 0.3f, "1"},     {true, false, 1.5f, ""},     {true, true, 1.5f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.airborne ? "air" : "ground") << (c.boost ? " boost " : " ")
                                    << c.speed);
    const RagdollRacer& racer = c.airborne ? falling : standing;
    MoveEffectController* effects = c.airborne ? inAir : onGround;
    // No step runs between these setters and OnFrame, so the controller sees exactly the values of
    // the row.
    racer.cc->IsBoost(c.boost);
    racer.cc->CurrentSpeedPercentage(c.speed);
    effects->OnFrame();
    EXPECT_EQ(c.expected, Showing(*effects));
  }
}

TEST_F(MoveEffectControllerTest, LeavingTheGroundStopsEverythingItStarted) {
  FlatGround();
  RagdollRacer racer = StandingRacer();
  MoveEffectController* effects = Effects(racer);
  racer.cc->IsBoost(true);
  racer.cc->CurrentSpeedPercentage(1.4f);
  effects->OnFrame();
  // This has to hold first, or the empty string expected below would prove nothing.
  ASSERT_EQ("RGS", Showing(*effects));

  // Transform and motor are moved together so that they agree on the position. The step then lets
  // the motor find out that it has no ground 30 units up.
  racer.object->GetTransform()->SetPosition({0.0f, 30.0f, 0.0f});
  racer.motor->SetPosition({0.0f, 30.0f, 0.0f});
  Step();
  ASSERT_FALSE(racer.motor->GroundingStatus().isStableOnGround);
  effects->OnFrame();
  EXPECT_EQ("", Showing(*effects));
  EXPECT_FALSE(effects->boostSound->GetSceneObject()->IsActiveSelf())
      << "the boost sound's object is put away";
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
