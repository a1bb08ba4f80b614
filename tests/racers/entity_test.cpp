#include "racers/entity.h"

#include <gtest/gtest.h>

#include "kit/core/pool/mossbank/pool_manager.h"
#include "ragdoll_racer_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::Vector3;

class EntityTest : public RagdollRacerFixture {
 protected:
  int failures = 0;
  Entity* failed = nullptr;

  void CountFailures() {
    Level().onEntityFailed.Add([this](Entity* entity) {
      ++failures;
      failed = entity;
    });
  }

  // The clones the newer kit's pool made of the template.
  static std::vector<Engine::SceneObject*> Clones(Engine::SceneObject* original) {
    std::vector<Engine::SceneObject*> clones;
    for (const auto& element : Kit::Core::PoolManager::Instance()->GetPool(original)->poolElements)
      if (element) clones.push_back(element->GetSceneObject());
    return clones;
  }
};

TEST_F(EntityTest, HeadOnCrashTurnsTheRacerIntoARagdollAndReportsIt) {
  FlatGround();
  Box("wall", {0, 1.5f, 6}, {6, 3, 1}, kObstacleLayer);
  Engine::SceneObject* smash = SmashTemplate();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0}, smash);
  auto entry = Register(r.entity);
  auto other = Register(MakeRagdollRacer({10, 0.02f, 0}).entity);
  CountFailures();

  // The crash comes in the middle of a motor step, while the racer's transform still shows the pose
  // the step started from.
  Vector3 crashedAt;
  for (int i = 0; i < 100 && !r.ragdoll->IsRagdoll(); ++i) {
    crashedAt = r.object->GetTransform()->GetPosition();
    Drive(r, Forward(1.0f), 1);
  }
  ASSERT_TRUE(r.ragdoll->IsRagdoll());
  const Vector3 stoppedAt = r.object->GetTransform()->GetPosition();
  EXPECT_TRUE(log.Contains("Character crashed."));
  EXPECT_TRUE(log.Contains("racer ragdoll enabled: True"));
  EXPECT_FALSE(r.motor->IsEnabled());
  EXPECT_FALSE(r.cc->IsEnabled());
  EXPECT_EQ(1, failures);
  EXPECT_EQ(r.entity, failed);
  EXPECT_TRUE(entry->failed);
  EXPECT_FALSE(other->failed);

  const auto clones = Clones(smash);
  ASSERT_EQ(1u, clones.size());
  auto* smashSound = clones[0]->GetComponent<Tellwick::Kit::Core::Audio::SoundInstance>();
  EXPECT_TRUE(smashSound->IsPlaying());
  EXPECT_TRUE(clones[0]->IsActiveSelf());  // playing activates what the pool handed out inactive
  EXPECT_TRUE(Vector3::Distance(crashedAt, clones[0]->GetTransform()->GetPosition()) < 1e-5f);

  // The motor stands still from now on, so the racer neither moves nor crashes again.
  Drive(r, Forward(1.0f), 30);
  EXPECT_TRUE(Vector3::Distance(stoppedAt, r.object->GetTransform()->GetPosition()) < 1e-5f);
  EXPECT_EQ(1, failures);
  EXPECT_EQ(1u, log.Count("Character crashed."));
}

TEST_F(EntityTest, ASecondCrashWhileTheRagdollIsOnIsIgnored) {
  FlatGround();
  Engine::SceneObject* smash = SmashTemplate();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0}, smash);
  Register(r.entity);
  CountFailures();
  Step();
  r.cc->onCrashed.Raise();
  r.cc->onCrashed.Raise();
  EXPECT_EQ(1, failures);
  EXPECT_EQ(1u, log.Count("racer ragdoll enabled: True"));
  const auto clones = Clones(smash);
  ASSERT_EQ(1u, clones.size());
  EXPECT_TRUE(clones[0]->GetComponent<Tellwick::Kit::Core::Audio::SoundInstance>()->IsPlaying());
}

TEST_F(EntityTest, CrashWithoutSoundTemplateOrLevelDataSkipsOnlyThat) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  data->levelData.reset();
  r.cc->onCrashed.Raise();
  EXPECT_TRUE(r.ragdoll->IsRagdoll());
  EXPECT_FALSE(r.motor->IsEnabled());
  EXPECT_EQ(nullptr, runtime.FindSceneObject("POOL MANAGER"));
}

TEST_F(EntityTest, RagdollOffBringsBackTheMotorAndTheController) {
  FlatGround();
  RagdollRacer r = MakeRagdollRacer({0, 0.02f, 0});
  Step();
  r.cc->onCrashed.Raise();
  Step(40);
  const Vector3 lying = r.pelvis->GetTransform()->GetPosition();

  r.ragdoll->IsRagdoll(false);
  EXPECT_TRUE(log.Contains("racer ragdoll enabled: False"));
  EXPECT_TRUE(r.motor->IsEnabled());
  EXPECT_TRUE(r.cc->IsEnabled());
  // The motor takes up the racer where the ragdoll lay and runs from there.
  Drive(r, Forward(1.0f), 30);
  EXPECT_GT(r.object->GetTransform()->GetPosition().z, lying.z + 2.0f);
  EXPECT_TRUE(r.motor->GroundingStatus().isStableOnGround);
}

TEST_F(EntityTest, ACrashedRacersSpotIsOpenUntilItsRagdollTurnsOff) {
  FlatGround();
  RagdollRacer crashed = MakeRagdollRacer({0, 0.02f, 6});
  Step();
  crashed.cc->onCrashed.Raise();
  Step(40);  // the ragdoll settles on the ground where it crashed

  // The runner's motor ignores ragdoll bodies, as racers' motors do.
  Engine::LayerMask runnerLayers = Engine::LayerMask::Everything();
  runnerLayers.value &= ~Engine::LayerMask::Of(kRagdollLayer).value;
  auto runner = [&](const char* name, float x) {
    return MakeRacer(
        {x, 0.02f, 0}, Engine::Quaternion::Identity,
        [&](Racer& r) { r.motor->SetCollidableLayers(runnerLayers); }, name);
  };
  Racer first = runner("first", 0.0f);
  Drive(first, Forward(1.0f), 100);
  EXPECT_GT(first.object->GetTransform()->GetPosition().z, 12.0f);
  EXPECT_EQ(0u, log.Count("Did hit other character. first > [racer:True]"));
  EXPECT_EQ(0u, log.Count("Did hit other character. first > [racer:False]"));

  // Revived, the racer blocks again where it now stands.
  crashed.ragdoll->IsRagdoll(false);
  const Vector3 standing = crashed.object->GetTransform()->GetPosition();
  Racer second = runner("second", standing.x);
  Drive(second, Forward(1.0f), 100);
  EXPECT_TRUE(log.Contains("Did hit other character. second > [racer:True]"));
  EXPECT_LT(second.object->GetTransform()->GetPosition().z, standing.z);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
