/*
 * Moves a racer's collider into a trigger box at the finish and checks who is reported and when
 * the particles play. The fixture puts the finish at the origin, Racer builds a body 20 units
 * before it, and CrossFinish moves it in and runs frames until the overlap is noticed. The finish
 * is announced through the level data's event, whose listeners may reorder the standings before
 * the trigger looks at who leads.
 */
#include "race/win_trigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/rigid_body.h"
#include "race/level_data.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {
namespace {

class WinTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData::instance = &hub;
    hub.levelData = std::make_shared<LevelData>();
    Engine::SceneObject* finish = Engine::SceneObject::Create("finish");
    auto* box = finish->AddComponent<Engine::BoxCollider>();
    box->size = {4, 4, 4};
    box->RefreshShape();
    box->SetTrigger(true);
    particles = finish->AddComponent<Engine::ParticleSystem>();
    finish->AddComponent<WinTrigger>()->ps = particles;
  }
  void TearDown() override { GameData::instance.Reset(); }

  // A racer whose collider sits on a child object, far from the finish.
  Engine::SceneObject* Racer(const char* name, bool withEntity = true) {
    Engine::SceneObject* root = Engine::SceneObject::Create(name);
    if (withEntity) root->AddComponent<Entity>();
    Engine::SceneObject* body = Engine::SceneObject::Create("body", root->GetTransform());
    body->AddComponent<Engine::SphereCollider>();
    // Kinematic, so the body stays where the test puts it instead of falling between frames.
    body->AddComponent<Engine::RigidBody>()->SetKinematic(true);
    root->GetTransform()->SetPosition({0, 0, -20});
    return root;
  }
  void CrossFinish(Engine::SceneObject* racer) {
    // A first frame with the racer outside makes the move a fresh entry into the trigger; the two
    // after it let physics notice.
    runtime.RunFrame(0.02f);
    racer->GetTransform()->SetPosition({0, 0, 0});
    runtime.RunFrame(0.02f);
    runtime.RunFrame(0.02f);
  }
  std::shared_ptr<EntityLevelData> Enter(Entity* racer) {
    hub.levelData->entityLevelDatas.push_back(std::make_shared<EntityLevelData>(racer));
    return hub.levelData->entityLevelDatas.back();
  }

  Engine::Runtime runtime;
  GameData hub;
  Engine::ParticleSystem* particles = nullptr;
};

TEST_F(WinTriggerTest, TheFinishPlaysOnlyForTheRacerLeadingAfterTheReorder) {
  for (bool leadsAfterReorder : {true, false}) {
    SCOPED_TRACE(leadsAfterReorder);
    hub.levelData = std::make_shared<LevelData>();
    Engine::SceneObject* racer = Racer("racer");
    Entity* entity = racer->GetComponent<Entity>();
    // The rival is entered first, so the racer leads only if the listener moves it to the front.
    Enter(Racer("rival")->GetComponent<Entity>());
    Enter(entity);
    std::vector<Entity*> finishers;
    // The listener orders the standings, as the level manager does.
    hub.levelData->onEntityCompleted.Add([&](int, Entity* finisher, float) {
      finishers.push_back(finisher);
      if (!leadsAfterReorder) return;
      auto& list = hub.levelData->entityLevelDatas;
      std::stable_partition(list.begin(), list.end(),
                            [&](const auto& e) { return e->entity.Get() == finisher; });
    });
    // Both passes share one particle system, so plays are counted from here.
    int playsBefore = particles->PlayCount();
    CrossFinish(racer);
    EXPECT_EQ(std::vector<Entity*>{entity}, finishers);
    EXPECT_EQ(leadsAfterReorder ? playsBefore + 1 : playsBefore, particles->PlayCount());
    // Takes the racer out of the finish, where it would otherwise still stand in the next pass.
    racer->SetActive(false);
  }
}

TEST_F(WinTriggerTest, AnObjectWithoutARacerIsIgnored) {
  Engine::SceneObject* crate = Racer("crate", false);
  int completions = 0;
  hub.levelData->onEntityCompleted.Add([&](int, Entity*, float) { ++completions; });
  CrossFinish(crate);
  EXPECT_EQ(0, completions);
  EXPECT_EQ(0, particles->PlayCount());
}

}  // namespace
}  // namespace Mossbank::Galeway
