/*
 * Checks how LevelData turns finishes and crashes into announcements. Racers are entities on scene
 * objects, and the level knows them through the entries in entityLevelDatas, which hold progress,
 * completion time and the failed flag. A test enters racers, calls Record to listen, reports a
 * finish or a crash, and then compares both the announcements and the entries.
 */
#include "race/level_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Mossbank::Galeway {
namespace {

class LevelDataTest : public ::testing::Test {
 protected:
  // Creates a racer without an entry; Enter is what registers it with the level.
  Entity* Racer(const char* name) { return Engine::SceneObject::Create(name)->AddComponent<Entity>(); }
  // The entry is shared with the level, so a test can read through the returned pointer what the
  // level wrote.
  std::shared_ptr<EntityLevelData> Enter(Entity* racer, float progress = 0.0f) {
    auto entry = std::make_shared<EntityLevelData>(racer);
    entry->progress = progress;
    level.entityLevelDatas.push_back(entry);
    return entry;
  }
  void Record() {
    // The listeners write into this fixture, and calling Record again adds further ones.
    level.onEntityCompleted.Add(
        [this](int placing, Entity* racer, float time) { completions.emplace_back(placing, racer, time); });
    level.onEntityFailed.Add([this](Entity* racer) { failures.push_back(racer); });
  }

  Engine::Runtime runtime;
  LevelData level;
  std::vector<std::tuple<int, Entity*, float>> completions;
  std::vector<Entity*> failures;
};

TEST_F(LevelDataTest, APlacingIsOneMoreThanTheRacersExactlyAtTheGoal) {
  struct Case {
    const char* name;
    std::vector<float> others;
    float own;
    int placing;
  };
  // The placing is 1 plus the number of entries at exactly 1. Two rivals at 1.0 give 3, and 0.9999
  // adds nothing. In the last case the finisher's own 1.0 is counted as well, which gives 2.
  const Case cases[] = {
      {"first past the goal", {0.5f, 0.2f}, 0.97f, 1},
      {"two already past", {1.0f, 1.0f, 0.4f}, 0.97f, 3},
      {"almost there does not count", {0.9999f, 1.0f}, 0.97f, 2},
      {"its own progress counts once it is 1", {0.3f}, 1.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level.entityLevelDatas.clear();
    completions.clear();
    // Record adds its listener again in each round, so without this the second case would log its
    // finish twice.
    level.onEntityCompleted.Clear();
    Record();
    for (float p : c.others) Enter(Racer("rival"), p);
    Entity* finisher = Racer("finisher");
    auto entry = Enter(finisher, c.own);
    level.levelTime = 31.5f;
    level.EntityCompleted(finisher);
    EXPECT_EQ((std::vector<std::tuple<int, Entity*, float>>{{c.placing, finisher, 31.5f}}), completions);
    EXPECT_EQ(31.5f, entry->completionTime);
  }
}

TEST_F(LevelDataTest, AFinishIsAnnouncedOnceWhileTheListenerReordersTheStandings) {
  Entity* leader = Racer("leader");
  Entity* finisher = Racer("finisher");
  Enter(finisher, 0.8f);
  Enter(leader, 0.9f);
  Enter(Racer("last"), 0.1f);
  Record();
  // Moves the finisher behind everyone, past the place a list walk would visit next.
  level.onEntityCompleted.Add([this](int, Entity*, float) {
    // The order finisher, leader, last becomes leader, last, finisher, so a walk that went on
    // after the announcement would meet the finisher again.
    std::rotate(level.entityLevelDatas.begin(), level.entityLevelDatas.begin() + 1,
                level.entityLevelDatas.end());
  });
  level.EntityCompleted(finisher);
  ASSERT_EQ(1u, completions.size());
  EXPECT_EQ(finisher, std::get<1>(completions[0]));
}

TEST_F(LevelDataTest, ARacerWithoutAnEntryCompletesNothing) {
  Enter(Racer("registered"));
  Record();
  level.EntityCompleted(Racer("stranger"));
  EXPECT_TRUE(completions.empty());
  // The registered racer's entry stays untouched by a finish that is not its own.
  EXPECT_EQ(0.0f, level.entityLevelDatas[0]->completionTime);
}

TEST_F(LevelDataTest, ACrashMarksOnlyThatRacerAndIsAnnouncedOnceEntryOrNot) {
  Entity* crasher = Racer("crasher");
  auto other = Enter(Racer("other"));
  auto crashed = Enter(crasher);
  Record();
  level.OnEntityFailed(crasher);
  EXPECT_TRUE(crashed->failed);
  EXPECT_FALSE(other->failed);
  EXPECT_EQ(std::vector<Entity*>{crasher}, failures);

  Entity* stranger = Racer("stranger");
  // Without an entry there is nothing to mark, but the failure is still announced.
  level.OnEntityFailed(stranger);
  EXPECT_EQ((std::vector<Entity*>{crasher, stranger}), failures);
  EXPECT_FALSE(other->failed);
}

TEST_F(LevelDataTest, ThePlayerEntityIsTheRacerOfThePlayersEntry) {
  // With no player entry set, the result is null.
  EXPECT_EQ(nullptr, level.playerEntity());
  Entity* player = Racer("player");
  level.playerEntityData = Enter(player);
  EXPECT_EQ(player, level.playerEntity());
}

}  // namespace
}  // namespace Mossbank::Galeway
