// The movers' test scene as shipped: both movers run down the run-in, fly off its end for more than
// a second and come down on the landing slope; the runner logs its landing and boosts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content_fixture.h"
#include "platform/assets/scene_file.h"
#include "platform/placeholders/feedback_player.h"
#include "racers/entity_ai_move_controller.h"
#include "racers/entity_move_controller.h"

namespace Mossbank::Galeway::Testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 12;

class MoverSlopeTest : public ContentFixture {
 protected:
  void LoadScene() {
    const std::string address = "scenes/mover_slope.json";
    Engine::Scene* scene = runtime.CreateScene(address, address);
    runtime.SetActiveScene(scene);
    std::vector<Engine::LoadError> errors;
    Engine::BuiltObjects built;
    ASSERT_TRUE(Engine::BuildSceneFromFile(address, *scene, errors, &built)) << Describe(errors);
    EXPECT_FALSE(Engine::HasErrors(errors)) << Describe(errors);
    for (const auto& root : built.roots) {
      if (!root) continue;
      levelRoots.emplace_back(root.Get());
      root->SetActive(true);
      if (auto* found = root->GetComponent<EntityMoveController>()) runner = found;
      if (auto* found = root->GetComponent<EntityAiMoveController>()) aiRunner = found;
    }
  }

  EntityMoveController* runner = nullptr;
  EntityAiMoveController* aiRunner = nullptr;
};

TEST_F(MoverSlopeTest, BothRunDownFlyOffTheEndAndLandTheRunnerBoosts) {
  StartedLevel();
  LoadScene();
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(aiRunner, nullptr);
  std::vector<float> landings;
  runner->onLanded.Add([&](float air) { landings.push_back(air); });

  bool aiFlew = false;
  float aiLongestAir = 0.0f;
  bool aiLandedAfterFlight = false;
  float boostedSpeed = 0.0f;
  for (int frame = 0; frame < kMaxFrames && !(boostedSpeed > 0.0f && aiLandedAfterFlight); ++frame) {
    runtime.RunFrame(kFrame);
    if (!aiRunner->IsGrounded()) {
      aiFlew = true;
      aiLongestAir = std::max(aiLongestAir, aiRunner->AirTime());
    } else if (aiFlew) {
      aiLandedAfterFlight = true;
    }
    if (runner->boostTime > 0.0f && runner->IsGrounded()) boostedSpeed = runner->desiredSpeed;
  }

  ASSERT_FALSE(landings.empty());
  EXPECT_GT(landings.back(), 1.0f);
  EXPECT_GT(runner->steepness, runner->boostSteepnessThreshold);
  EXPECT_TRUE(log.Contains(Engine::FormatMessage("Landed [Steepness:{0}]", {runner->steepness})));
  EXPECT_EQ(boostedSpeed, runner->maxBoostSpeed);
  ASSERT_TRUE(runner->boostFeedback);
  EXPECT_EQ(runner->boostFeedback->PlayCount(), 1);
  // Down the landing slope, not stuck on the run-in.
  EXPECT_GT(runner->ThisTransform()->GetPosition().z, 160.0f);

  EXPECT_TRUE(aiLandedAfterFlight);
  EXPECT_GT(aiLongestAir, 1.0f);
  EXPECT_GT(aiRunner->ThisTransform()->GetPosition().z, 160.0f);
  // The path check saw nothing in the way on open slopes.
  EXPECT_EQ(aiRunner->input.x, 0.0f);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
