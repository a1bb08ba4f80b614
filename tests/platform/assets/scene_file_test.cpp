/*
 * Builds scenes from JSON files written into a test folder and checks the objects, references and
 * log lines that result. A fixture writes a template, a level and a scene that uses the template,
 * then creates the scene that each test builds into. Pinger::creates tells which components have
 * come alive, and the tests compare it with absolute counts, so it has to stand at zero when a
 * test begins. Failures show in the return value and in Error lines, which a capture sink collects
 * only if it exists before the build.
 */
#include "platform/assets/scene_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"

namespace AssetTests {
namespace {

using Engine::SceneObject;

class SceneFileTest : public AssetFolderTest {
 protected:
  void SetUp() override {
    AssetFolderTest::SetUp();
    // The reference "Racer/Board" is a path that starts at the template's root, so every instance
    // can resolve it to its own child.
    Write("templates/racer.json", R"({"objects": [{"name": "Racer",
      "components": [{"type": "Tests.Assets.Pinger", "fields": {"power": 1, "part": {"ref": "Racer/Board"}}}],
      "children": [{"name": "Board"}]}]})");
    Write("levels/a.json", R"({"type": "Tests.Assets.Level", "fields": {"number": 4}})");
    // Player changes only power, Rival takes the template as it is, and Manager has no template
    // but points at one by asset address.
    Write("scenes/race.json", R"({"objects": [
      {"name": "Player", "template": "templates/racer.json", "position": [0, 0, 3],
       "components": [{"type": "Tests.Assets.Pinger", "fields": {"power": 9}}]},
      {"name": "Rival", "template": "templates/racer.json"},
      {"name": "Manager", "components": [{"type": "Tests.Assets.Pinger", "fields": {"part": {"asset": "templates/racer.json"}}}]}
    ]})");
    _scene = _runtime->CreateScene("Race", "scenes/race.json");
  }
  Engine::Scene* _scene = nullptr;
};

TEST_F(SceneFileTest, ASceneFileBuildsItsObjectsWithTemplateInstancesInThatScene) {
  std::vector<Engine::LoadError> errors;
  ASSERT_TRUE(Engine::BuildSceneFromFile("scenes/race.json", *_scene, errors));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(3, _scene->RootCount());
  SceneObject* player = _scene->Roots()[0];
  SceneObject* rival = _scene->Roots()[1];
  EXPECT_EQ("Player", player->GetName());
  EXPECT_EQ(_scene, player->GetScene());
  EXPECT_EQ(3, Pinger::creates) << "the two instances and the manager came alive; the template did not";
  // Player's own Pinger entry changes the instance's component from 1 to 9. The count of three
  // above rules out a second Pinger added beside it.
  EXPECT_EQ(9, player->GetComponent<Pinger>()->power);
  EXPECT_EQ(1, rival->GetComponent<Pinger>()->power);
  EXPECT_EQ(player->GetTransform()->Find("Board")->GetSceneObject(),
            player->GetComponent<Pinger>()->part.Get());
  EXPECT_EQ(rival->GetTransform()->Find("Board")->GetSceneObject(),
            rival->GetComponent<Pinger>()->part.Get());
  // A reference to a template by address points at the template's root, outside the scene.
  SceneObject* templateRoot = _scene->Roots()[2]->GetComponent<Pinger>()->part.Get();
  ASSERT_TRUE(templateRoot);
  EXPECT_TRUE(templateRoot->GetScene()->IsHidden());
}

TEST_F(SceneFileTest, WithAnActivationTheObjectsWaitUntilItRuns) {
  std::vector<Engine::LoadError> errors;
  Engine::BuiltObjects activation;
  ASSERT_TRUE(Engine::BuildSceneFromFile("scenes/race.json", *_scene, errors, &activation));
  EXPECT_EQ(3, _scene->RootCount());
  // The objects are already roots of the scene here; only their components' creation is held back.
  EXPECT_EQ(0, Pinger::creates);
  activation.Activate();
  EXPECT_EQ(3, Pinger::creates);
}

TEST_F(SceneFileTest, AFileThatIsNotASceneBuildsNothingAndSaysWhy) {
  struct Case {
    const char* address;
    const char* text;  // nullptr: no file
    const char* mentions;
  };
  for (Case c : {Case{"scenes/none.json", nullptr, "the scene file could not be read"},
                 Case{"scenes/broken.json", "{\"objects\": [", "invalid JSON"},
                 Case{"scenes/list.json", "[]", "expected a scene file"}}) {
    SCOPED_TRACE(c.address);
    if (c.text) Write(c.address, c.text);
    // A fresh sink for each case keeps the count of one line exact.
    Engine::CaptureLogSink log;
    std::vector<Engine::LoadError> errors;
    EXPECT_FALSE(Engine::BuildSceneFromFile(c.address, *_scene, errors));
    // The cases share one scene, so a root left over from an earlier case would show here too.
    EXPECT_EQ(0, _scene->RootCount());
    std::vector<std::string> lines = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(1u, lines.size());
    // Position 0 means the line starts with the file's address.
    EXPECT_EQ(0u, lines[0].find(c.address)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(c.mentions)) << lines[0];
  }
}

TEST_F(SceneFileTest, ABadEntryIsLoggedAndTheRestOfTheSceneStands) {
  // Each entry fails at a different point: an unknown component type, a template without a file,
  // and a string where a number belongs.
  Write("scenes/partial.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Tests.Assets.Nothing"}]},
    {"name": "B", "template": "templates/none.json"},
    {"name": "C", "components": [{"type": "Tests.Assets.Pinger", "fields": {"power": "high"}}]}]})");
  Engine::CaptureLogSink log;
  std::vector<Engine::LoadError> errors;
  ASSERT_TRUE(Engine::BuildSceneFromFile("scenes/partial.json", *_scene, errors));
  EXPECT_EQ(3, _scene->RootCount());
  // Only C's Pinger counts: it comes alive in spite of its bad field, while A and B end up as
  // objects without one.
  EXPECT_EQ(1, Pinger::creates);
  std::vector<std::string> lines = log.Messages(Engine::LogLevel::Error);
  ASSERT_GE(lines.size(), 3u);
  auto logged = [&](const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("scenes/partial.json: objects[0].components[0].type: "));
  EXPECT_TRUE(logged("scenes/partial.json: objects[1].template: "));
  EXPECT_TRUE(logged("scenes/partial.json: objects[2].components[0].fields.power: expected an integer"));
}

}  // namespace
}  // namespace AssetTests
