// The splash's animation on the splash sequence's clock: the title grows in with an overshoot, the
// tagline fades in after it, and the splash still ends once, at the sequence's end.
#include "game_content/splash_title_motion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {
namespace {

using Engine::SceneObject;

// The sequence lasts 1 s and the loop runs 110 frames of 0.01 s, 1.1 s in all, so the last checks
// read the state after the sequence has ended, not on its final frame.
TEST(SplashTitleMotion, TheTitleGrowsPastItsSizeAndSettlesThenTheTaglineFadesIn) {
  Engine::Runtime runtime;
  GameData* game = GameData::Create();
  GameData::instance = game;
  int completions = 0;
  game->onSplashScreenCompleted.Add([&completions] { ++completions; });

  // The object stays inactive until the duration and references are set, so the components first
  // become active with everything in place.
  SceneObject* splash = SceneObject::Create("Splash Screen");
  splash->SetActive(false);
  auto* controller = splash->AddComponent<SplashScreenController>();
  auto* sequence = splash->AddComponent<SplashSequence>();
  sequence->duration = 1.0f;
  sequence->controller = controller;
  auto* motion = splash->AddComponent<SplashTitleMotion>();
  motion->sequence = sequence;
  motion->title = Engine::RectTransform::Of(*SceneObject::Create("Logo", splash->GetTransform()));
  motion->tagline = SceneObject::Create("Tagline", splash->GetTransform())->AddComponent<Engine::Image>();
  splash->SetActive(true);

  const auto scale = [&] { return motion->title->GetSceneObject()->GetTransform()->GetLocalScale().x; };
  const auto alpha = [&] { return motion->tagline->GetColor().a; };
  EXPECT_FLOAT_EQ(0.4f, scale()) << "small when shown";
  EXPECT_FLOAT_EQ(0.0f, alpha());

  // The overshoot is over by the time the loop ends, so the peak has to be collected frame by
  // frame; the final scale alone could not show it.
  float largest = 0.0f;
  float alphaWhileGrowing = 0.0f;
  for (int frame = 1; frame <= 110; ++frame) {
    runtime.RunFrame(0.01f);
    largest = std::max(largest, scale());
    // Keeping the maximum catches even a single frame of early fading in the sequence's first 0.45
    // s.
    if (sequence->Elapsed() < 0.45f) alphaWhileGrowing = std::max(alphaWhileGrowing, alpha());
  }
  EXPECT_GT(largest, 1.05f) << "no overshoot";
  EXPECT_FLOAT_EQ(1.0f, scale());
  EXPECT_FLOAT_EQ(0.0f, alphaWhileGrowing) << "the tagline showed before the title had grown";
  EXPECT_FLOAT_EQ(1.0f, alpha());
  EXPECT_EQ(1, completions);
  // These extra frames run well past the end, where a sequence that kept finishing would raise the
  // count again.
  runtime.RunFrames(30);
  EXPECT_EQ(1, completions) << "the splash ends once";
  // The static pointer outlives this test, so it is cleared for whichever test runs next.
  GameData::instance = nullptr;
}

}  // namespace
}  // namespace Mossbank::Galeway
