// The scale effect plays its targets along their curves over the effect's length and back again,
// logging as it goes, loops until undone, and leaves the scales alone without settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/effects/async_scale_effect.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/math/keyframed_curve.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::KeyframedCurve;
using Engine::SceneObject;

// A quarter is exact in binary floating point, so four frames reach exactly 1 and whole rows of
// scales can be compared with plain equality. A step such as 0.1 would bring in rounding errors.
constexpr float kFrame = 0.25f;

// Effects made by Effect sit on an active object and get their settings after being added, so the
// tests start them by calling PlayEffect or UndoEffect. Starting on enable needs its own setup,
// which the last test does by hand.
class ScaleEffectTest : public ::testing::Test {
 protected:
  Engine::Transform* Target(const char* name) { return SceneObject::Create(name)->GetTransform(); }
  AsyncScaleEffect* Effect(std::vector<ScaleSetting> settings, bool loop = false) {
    auto* effect = SceneObject::Create("effect")->AddComponent<AsyncScaleEffect>();
    effect->scaleSettings = std::move(settings);
    effect->loop = loop;
    return effect;
  }
  // Runs frames and returns each target's x scale after each of them.
  std::vector<std::vector<float>> Frames(int count, const std::vector<Engine::Transform*>& targets) {
    // One row per frame, with one column per target in the order given.
    std::vector<std::vector<float>> scales;
    for (int i = 0; i < count; ++i) {
      runtime.RunFrame(kFrame);
      std::vector<float> row;
      for (const Engine::Transform* target : targets) row.push_back(target->GetLocalScale().x);
      scales.push_back(row);
    }
    return scales;
  }
  std::vector<std::string> Logged() const {
    std::vector<std::string> lines = log.Messages();
    // Only the effect's own lines are kept, so messages from other parts of the runtime cannot
    // upset the comparisons.
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Effect "); });
    return lines;
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
};

using Rows = std::vector<std::vector<float>>;

// After one frame t is 0.25: wide has gone a quarter of the way from 1 to 2, giving 1.25, and
// quick half of the way from 1 to 3, giving 2. The effect is as long as its longest curve, here 1
// s, and the fifth frame shows that nothing moves after the end.
TEST_F(ScaleEffectTest, PlayGrowsEachTargetAlongItsCurveAndUndoShrinksItBack) {
  Engine::Transform* wide = Target("wide");
  Engine::Transform* quick = Target("quick");
  // The quick curve ends half way and holds its last value while the longer one goes on.
  AsyncScaleEffect* effect =
      Effect({{wide, KeyframedCurve::Linear(0, 1, 1, 2)}, {quick, KeyframedCurve::Linear(0, 1, 0.5f, 3)}});
  EXPECT_FLOAT_EQ(1.0f, effect->Length());
  effect->PlayEffect();
  // This line is logged by PlayEffect itself, before any frame has run.
  EXPECT_EQ(std::vector<std::string>{"Effect MaxT 1"}, Logged());
  EXPECT_EQ((Rows{{1.25f, 2.0f}, {1.5f, 3.0f}, {1.75f, 3.0f}, {2.0f, 3.0f}, {2.0f, 3.0f}}),
            Frames(5, {wide, quick}));
  EXPECT_FLOAT_EQ(1.0f, effect->t) << "played through, the effect rests at its end";

  // Drops the line logged by the play, so that what follows comes from the undo alone.
  log.Clear();
  effect->UndoEffect();
  EXPECT_EQ((Rows{{1.75f, 3.0f}, {1.5f, 3.0f}, {1.25f, 2.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}}),
            Frames(5, {wide, quick}));
  // Five frames ran but only four lines appear, because the effect stops as soon as t reaches 0.
  EXPECT_EQ((std::vector<std::string>{"Effect t: 0.75", "Effect t: 0.5", "Effect t: 0.25", "Effect t: 0"}),
            Logged())
      << "one line a frame until the start is reached";
  EXPECT_FLOAT_EQ(0.0f, effect->t);
}

TEST_F(ScaleEffectTest, UndoFromTheEndTakesTheCurvesLength) {
  Engine::Transform* target = Target("target");
  AsyncScaleEffect* effect = Effect({{target, KeyframedCurve::Linear(0, 0, 1, 1)}});
  // Setting t by hand skips PlayEffect, so the undo cannot rely on anything a play would have
  // prepared. The curve runs from 0 to 1, so the scale equals t and falls by 0.25 a frame.
  effect->t = 1.0f;
  effect->UndoEffect();
  EXPECT_EQ((Rows{{0.75f}, {0.5f}, {0.25f}, {0.0f}}), Frames(4, {target}));
  EXPECT_EQ(4u, Logged().size());
}

TEST_F(ScaleEffectTest, PlayingAgainStartsOverAndUndoTakesOverAPlayHalfWay) {
  Engine::Transform* target = Target("target");
  AsyncScaleEffect* effect = Effect({{target, KeyframedCurve::Linear(0, 1, 1, 2)}});
  effect->PlayEffect();
  Frames(4, {target});
  effect->PlayEffect();
  EXPECT_EQ((Rows{{1.25f}, {1.5f}}), Frames(2, {target})) << "a finished effect plays from its start";
  // The undo starts from t = 0.5, not from the end. If the play were still running beside it, the
  // scale would not come down steadily to 1 and stay there.
  effect->UndoEffect();
  EXPECT_EQ((Rows{{1.25f}, {1.0f}, {1.0f}}), Frames(3, {target})) << "the play stopped where it was";
}

TEST_F(ScaleEffectTest, LoopingWrapsAtTheLengthUntilUndone) {
  Engine::Transform* target = Target("target");
  AsyncScaleEffect* effect = Effect({{target, KeyframedCurve::Linear(0, 1, 1, 2)}}, true);
  effect->PlayEffect();
  // The fourth frame brings t to the length of 1, which wraps to 0, so the scale reads 1 there and
  // never 2.
  EXPECT_EQ((Rows{{1.25f}, {1.5f}, {1.75f}, {1.0f}, {1.25f}, {1.5f}}), Frames(6, {target}));
  // Looping applies to the play only: from t = 0.5 the undo reaches the start in two frames and
  // rests there.
  effect->UndoEffect();
  EXPECT_EQ((Rows{{1.25f}, {1.0f}, {1.0f}}), Frames(3, {target}));
}

TEST_F(ScaleEffectTest, WithoutSettingsNothingIsScaledOrLogged) {
  Engine::Transform* target = Target("target");
  // A scale other than 1 makes any write by the effect visible, even one that only resets it to
  // the default.
  target->SetLocalScale({3, 3, 3});
  AsyncScaleEffect* effect = Effect({});
  effect->t = 0.5f;
  effect->PlayEffect();
  // PlayEffect still puts t back to 0, although there is nothing to scale.
  EXPECT_FLOAT_EQ(0.0f, effect->t);
  effect->UndoEffect();
  Frames(2, {target});
  EXPECT_FLOAT_EQ(3.0f, target->GetLocalScale().x);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(ScaleEffectTest, PlayOnEnableStartsWhenTheObjectTurnsOn) {
  Engine::Transform* target = Target("target");
  SceneObject* holder = SceneObject::Create("holder");
  holder->SetActive(false);
  auto* effect = holder->AddComponent<AsyncScaleEffect>();
  effect->playOnEnable = true;
  effect->scaleSettings = {{target, KeyframedCurve::Linear(0, 1, 1, 2)}};
  // A frame with the holder inactive must not start the effect or use up any of its time: once
  // switched on, the first frame gives 1.25, one step from the start.
  Frames(1, {target});
  EXPECT_FLOAT_EQ(1.0f, target->GetLocalScale().x);
  holder->SetActive(true);
  EXPECT_EQ((Rows{{1.25f}, {1.5f}}), Frames(2, {target}));
}

}  // namespace
}  // namespace Tellwick::Kit::Core
