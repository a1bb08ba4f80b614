/*
 * Checks how the animation player poses bones, blends states, fires events and reports what is
 * playing. Most tests register states on the fixture's player, start one with Play or CrossFade,
 * move time by calling Advance directly, and then read bone transforms, event counters or the
 * player's own queries. One test runs whole frames instead, to show that the runtime advances a
 * player without such calls. Successful starts are asserted, since nothing after them would mean
 * much if the state were not playing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation_fixture.h"
#include "platform/math/quaternion.h"

namespace AnimationTests {
namespace {

using Engine::AnimationEvent;
using Engine::BoneCurve;
using Engine::KeyframedCurve;
using Engine::Quaternion;
using Engine::Vector3;

// The allowed error for positions and weights; angle comparisons use a wider 0.01.
constexpr float kTolerance = 1e-4f;

float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

TEST_F(FigureTest, SamplingFollowsTheCurvesAndKeepsUnanimatedChannelsAtRest) {
  // Hips rise 0 -> 2 over a second, the leg swings 0 -> 90 degrees about x.
  auto* looping = MakeClip(
      1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 2)}, {"Leg", "rotation.x", Line(0, 0, 1, 90)}});
  // The same curves as the looping clip, so a difference in the results comes from the loop flag
  // alone.
  auto* once = MakeClip(1.0f, false,
                        {{"Hips", "position.y", Line(0, 0, 1, 2)}, {"Leg", "rotation.x", Line(0, 0, 1, 90)}});
  AddState("Loop", looping);
  AddState("Once", once);
  struct Case {
    const char* state;
    std::vector<float> steps;
    float hipsY;
    float legAngle;
  };
  // The steps add up to the play time. For "Loop", 0.75 + 0.5 = 1.25 wraps to 0.25, which puts the
  // hips at 2 * 0.25 = 0.5 and the leg at 90 * 0.25 = 22.5 degrees; 3.5 wraps to 0.5. For "Once"
  // the same 1.25 is held at 1, giving 2 and 90.
  const Case cases[] = {
      {"Loop", {0.25f}, 0.5f, 22.5f},       {"Loop", {0.25f, 0.25f}, 1.0f, 45.0f},
      {"Loop", {0.75f, 0.5f}, 0.5f, 22.5f},                                        // wrapped past the end
      {"Loop", {3.5f}, 1.0f, 45.0f},        {"Once", {0.75f, 0.5f}, 2.0f, 90.0f},  // held at the last key
      {"Once", {0.0f}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " after " << c.steps.size() << " steps to " << c.hipsY);
    // Play starts from time zero even when the previous case left the same state playing, so the
    // cases do not depend on each other.
    ASSERT_TRUE(_player->Play(c.state));
    for (float step : c.steps) _player->Advance(step);
    EXPECT_NEAR(c.hipsY, _hips->GetLocalPosition().y, kTolerance);
    EXPECT_NEAR(3.0f, _hips->GetLocalPosition().x, kTolerance) << "x is not animated: it stays at rest";
    EXPECT_NEAR(0.0f, AngleBetween(Quaternion::Euler(c.legAngle, 0, 0), _leg->GetLocalRotation()), 0.01f);
  }
}

TEST_F(FigureTest, ACrossFadeBlendsAtOneOverItsDurationUntilTheNewStateAloneIsLeft) {
  // Both states hold constant values, so during the fade the pose depends on the weight and not on
  // the clip time.
  AddState("Low", MakeClip(1.0f, true, {{"Hips", "position.y", KeyframedCurve::Constant(0, 1, 0)}}));
  AddState("High", MakeClip(1.0f, true,
                            {{"Hips", "position.y", KeyframedCurve::Constant(0, 1, 4)},
                             {"Leg", "rotation.z", KeyframedCurve::Constant(0, 1, 80)}}));
  ASSERT_TRUE(_player->Play("Low"));
  _player->Advance(0.1f);
  ASSERT_TRUE(_player->CrossFade("High", 0.5f));
  EXPECT_EQ("High", _player->CurrentState()) << "the target is the current state from the start";
  struct Step {
    float delta;
    float weight;
  };
  // Weights are cumulative: 0.1 / 0.5, then 0.25 / 0.5, then done.
  const Step steps[] = {{0.1f, 0.2f}, {0.15f, 0.5f}, {0.3f, 1.0f}, {0.1f, 1.0f}};
  // The third step brings the fade to 0.55 of its 0.5 seconds, so the weight stops at 1, and the
  // fourth step leaves it there.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.weight);
    _player->Advance(s.delta);
    EXPECT_NEAR(s.weight, _player->CurrentWeight(), kTolerance);
    // Low holds 0 and High holds 4, so the blended height is 4 times the weight: 0.8 after the
    // first step, 2 after the second.
    EXPECT_NEAR(4.0f * s.weight, _hips->GetLocalPosition().y, kTolerance);
    // The leg is only in the new clip: it blends from its rest pose.
    EXPECT_NEAR(80.0f * s.weight, AngleBetween(Quaternion::Identity, _leg->GetLocalRotation()), 0.01f);
  }
  // A zero duration switches at once.
  ASSERT_TRUE(_player->CrossFade("Low", 0.0f));
  // Even a very small step is enough for full weight, because there is no fade left to run.
  _player->Advance(0.01f);
  EXPECT_NEAR(1.0f, _player->CurrentWeight(), kTolerance);
  EXPECT_NEAR(0.0f, _hips->GetLocalPosition().y, kTolerance);
}

TEST_F(FigureTest, EventsFireOncePerPassAcrossLoopWrapsAndBigSteps) {
  auto* run =
      MakeClip(1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 1)}}, {{0.0f, "Mark"}, {0.5f, "Footstep"}});
  // Has its footstep exactly at the clip's end, a time that a clip without looping reaches and
  // then holds.
  auto* jump =
      MakeClip(1.0f, false, {{"Hips", "position.y", Line(0, 0, 1, 1)}}, {{0.0f, "Mark"}, {1.0f, "Footstep"}});
  AddState("Run", run);
  AddState("Jump", jump);
  struct Case {
    const char* label;
    const char* state;
    std::vector<float> steps;
    int marks;
    int footsteps;
  };
  // An event at time 0 fires on the first advance, even one of zero length, and again at each
  // wrap. A single step of 2.6 passes marks at 0, 1 and 2 and footsteps at 0.5, 1.5 and 2.5, three
  // of each. Four steps of 0.25 add up to exactly 1, which already counts as the wrap and gives
  // the second mark.
  const Case cases[] = {
      {"quarter steps to the wrap", "Run", {0.25f, 0.25f, 0.25f, 0.25f}, 2, 1},
      {"a step over the wrap", "Run", {0.9f, 0.2f}, 2, 1},
      {"on past the wrap", "Run", {0.9f, 0.2f, 0.3f, 0.2f}, 2, 2},
      {"one step of 2.6 clip lengths", "Run", {2.6f}, 3, 3},
      {"no time passes", "Run", {0.0f, 0.0f}, 1, 0},
      {"a clip that does not loop fires each event once", "Jump", {0.5f, 5.0f, 5.0f}, 1, 1},
      {"its end event at a big first step", "Jump", {3.0f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The counters belong to the fixture and would otherwise carry over from the case before.
    _counter->marks = _counter->footsteps = 0;
    ASSERT_TRUE(_player->Play(c.state));
    for (float step : c.steps) _player->Advance(step);
    EXPECT_EQ(c.marks, _counter->marks);
    EXPECT_EQ(c.footsteps, _counter->footsteps);
  }
}

TEST_F(FigureTest, EventsReachEnabledBehavioursOfTheRegisteredTypeOrDerivedFromIt) {
  auto* loud = _root->AddComponent<LoudStepCounter>();
  auto* off = _root->AddComponent<StepCounter>();
  // Same type and same object as the first counter, so being disabled is the one reason it
  // receives nothing.
  off->SetEnabled(false);
  // The clip has events but no curves, which still passes validation. The step to 0.7 crosses both
  // events, and the unknown operation must not keep the footstep from being delivered or change
  // the counts.
  AddState("Run", MakeClip(1.0f, true, {}, {{0.5f, "Footstep"}, {0.6f, "Unknown"}}));
  ASSERT_TRUE(_player->Play("Run"));
  _player->Advance(0.7f);
  EXPECT_EQ(1, _counter->footsteps);
  EXPECT_EQ(1, loud->footsteps);
  EXPECT_EQ(0, off->footsteps);
}

TEST_F(FigureTest, StopAllEndsPlaybackAndEventsButKeepsThePose) {
  AddState("Run", MakeClip(1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 2)}}, {{0.5f, "Footstep"}}));
  ASSERT_TRUE(_player->Play("Run"));
  _player->Advance(0.25f);
  _player->StopAll();
  EXPECT_FALSE(_player->IsPlaying("Run"));
  EXPECT_EQ("", _player->CurrentState());
  // Would cross the footstep at 0.5 if the state were still playing.
  _player->Advance(1.0f);
  EXPECT_EQ(0, _counter->footsteps);
  // The height reached at 0.25, which is 2 * 0.25; neither stopping nor the later step returns the
  // bone to rest.
  EXPECT_NEAR(0.5f, _hips->GetLocalPosition().y, kTolerance);
}

TEST_F(FigureTest, StatesReportTheirClipSpeedAndWhetherTheyPlay) {
  auto* run = MakeClip(1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 1)}});
  auto* land = MakeClip(0.5f, false, {{"Hips", "position.y", Line(0, 0, 0.5f, 1)}});
  AddState("Run", run);
  AddState("Land", land, 2.0f);
  EXPECT_EQ(run, _player->StateClip("Run"));
  EXPECT_EQ(nullptr, _player->StateClip("Swim"));
  EXPECT_FALSE(_player->Play("Swim"));
  EXPECT_EQ("", _player->CurrentState()) << "an unknown state changes nothing";

  ASSERT_TRUE(_player->Play("Land"));
  _player->Advance(0.1f);
  EXPECT_NEAR(0.2f, _player->CurrentTime(), kTolerance) << "at the state's speed of 2";
  EXPECT_TRUE(_player->IsPlaying("Land"));
  EXPECT_TRUE(_player->IsPlaying(land));
  EXPECT_FALSE(_player->IsPlaying(run));
  // Another 0.2 seconds at speed 2 add 0.4, so the clip time would be 0.6, past the length of 0.5.
  _player->Advance(0.2f);
  EXPECT_FALSE(_player->IsPlaying("Land")) << "a clip that does not loop has run out";

  ASSERT_TRUE(_player->SetStateSpeed("Run", 0.5f));
  EXPECT_FLOAT_EQ(0.5f, _player->StateSpeed("Run"));
  ASSERT_TRUE(_player->Play("Run"));
  // At speed 0.5 this is 5.1 of clip time, which wraps to 0.1. The check below allows a wider
  // error for rounding in the larger time.
  _player->Advance(10.2f);
  EXPECT_TRUE(_player->IsPlaying("Run")) << "a looping clip plays on";
  EXPECT_NEAR(0.1f, _player->CurrentTime(), 1e-3f);
}

TEST_F(FigureTest, TheFrameAdvancesThePlayerAndTheDefaultStatePlaysWhenEnabled) {
  auto* idle = MakeClip(1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 1)}});
  auto* other = Engine::SceneObject::Create("Other");
  // Inactive while its states and default are filled in, because the default state starts when the
  // player is enabled.
  other->SetActive(false);
  auto* player = other->AddComponent<Engine::AnimationPlayer>();
  player->states.push_back({"Idle", idle, 1.0f});
  player->defaultState = "Idle";
  other->SetActive(true);
  EXPECT_EQ("Idle", player->CurrentState());
  // Six frames of 0.05 seconds make 0.3, and no Advance call is involved.
  _runtime->RunFrames(6, 0.05f);
  EXPECT_NEAR(0.3f, player->CurrentTime(), 1e-3f);
}

TEST_F(FigureTest, AClipThatHasRunOutHoldsItsPoseWithoutWritingTheBonesAgain) {
  AddState("Once", MakeClip(1.0f, false, {{"Hips", "position.y", Line(0, 0, 1, 2)}}));
  AddState("Loop", MakeClip(1.0f, true, {{"Hips", "position.y", Line(0, 0, 1, 2)}}));
  ASSERT_TRUE(_player->Play("Once"));
  // One step past the end writes the final pose; the version is read after it, so the two short
  // steps that follow are the ones that must write nothing.
  _player->Advance(1.5f);
  EXPECT_NEAR(2.0f, _hips->GetLocalPosition().y, kTolerance);
  const std::uint32_t held = _hips->PoseVersion();
  _player->Advance(0.1f);
  _player->Advance(0.1f);
  EXPECT_EQ(held, _hips->PoseVersion()) << "nothing moved, nothing written";
  ASSERT_TRUE(_player->Play("Once"));  // a new play poses again
  _player->Advance(0.5f);
  EXPECT_NEAR(1.0f, _hips->GetLocalPosition().y, kTolerance);
  ASSERT_TRUE(_player->Play("Loop"));  // a looping clip never runs out
  _player->Advance(0.25f);
  const std::uint32_t looping = _hips->PoseVersion();
  _player->Advance(0.25f);
  // The counterpart to the check above: a looping clip keeps moving the bone, so the version has
  // to change.
  EXPECT_NE(looping, _hips->PoseVersion());
}

}  // namespace
}  // namespace AnimationTests
