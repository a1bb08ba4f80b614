/*
 * Checks that SceneManagerController mirrors the engine's loaded and active scenes and announces
 * their changes through its events. The fixture places the controller in a bootstrap scene and
 * records each event as a line of text, so a test can compare the whole sequence, repeats
 * included. Loading and unloading take several frames: a test starts an operation, runs frames,
 * then inspects the events, loadedScenes, the operation maps and the log.
 */
#include "shell/scene_manager_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "shell_fixture.h"

namespace Tellwick::Kit::Core {
namespace {

using Engine::SceneHandle;
using Engine::SceneManager;

class SceneManagerControllerTest : public Mossbank::Galeway::Testing::ShellFixture {
 protected:
  void SetUp() override {
    // Must come first: the runtime it creates is what Bootstrap makes its scene in.
    ShellFixture::SetUp();
    AddScenes({"Level A", "Level B"});
    bootstrap = Bootstrap();
    sm = Engine::SceneObject::Create("Scene Manager", bootstrap)->AddComponent<SceneManagerController>();
    sm->onSceneReady.Add([this](const std::string& name, const SceneManagerController::Operation& op) {
      events.push_back("ready " + name);
      // Kept so a test can look at the operation while it is still waiting for activation.
      readyOperation = op;
    });
    sm->onSceneLoaded.Add([this](const std::string& name) { events.push_back("loaded " + name); });
    // Receives a handle instead of a name, because the scene still exists at this point and can be
    // asked for its name.
    sm->onBeforeSceneUnload.Add(
        [this](SceneHandle scene) { events.push_back("before unload " + scene.Name()); });
    sm->onSceneUnloaded.Add([this](const std::string& name) { events.push_back("unloaded " + name); });
  }

  // Keeps the controller's order, which matters because the first loaded scene is the one that
  // becomes active after an unload.
  std::vector<std::string> LoadedNames() const {
    std::vector<std::string> names;
    for (const SceneHandle& scene : sm->loadedScenes) names.push_back(scene.Name());
    return names;
  }

  Engine::Scene* bootstrap = nullptr;
  SceneManagerController* sm = nullptr;
  std::vector<std::string> events;
  SceneManagerController::Operation readyOperation;
};

TEST_F(SceneManagerControllerTest, StartsWithItsOwnSceneAndSurvivesSceneLoads) {
  EXPECT_EQ(std::vector<std::string>{"Bootstrap"}, LoadedNames());
  // The controller's object was created in Bootstrap but now lives in the persistent scene, while
  // loadedScenes still lists Bootstrap.
  EXPECT_EQ(runtime->PersistentScene(), sm->GetSceneObject()->GetScene());
  EXPECT_EQ(sm, SceneManagerController::Instance());
}

TEST_F(SceneManagerControllerTest, ALoadWithActivationAnnouncesTheSceneOnceThroughTheEngine) {
  sm->LoadScene("Level A");
  EXPECT_TRUE(log.Contains("Loading Scene: Level A (Allow Scene Activation: True)"));
  // The operation is registered under the scene's name as soon as LoadScene returns, before a
  // frame has run.
  ASSERT_TRUE(sm->loadOperations.contains("Level A"));
  auto operation = sm->loadOperations["Level A"];
  Frames(4);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_EQ(std::vector<std::string>{"loaded Level A"}, events);
  EXPECT_EQ(1u, log.Count("Scene Loaded: Level A)"));
  EXPECT_FALSE(log.Contains("Scene Ready: Level A)"));
  EXPECT_EQ((std::vector<std::string>{"Bootstrap", "Level A"}), LoadedNames());
  EXPECT_TRUE(sm->IsLoaded("Level A"));
  EXPECT_EQ(SceneManager::GetSceneByName("Level A"), sm->GetScene("Level A"));
}

TEST_F(SceneManagerControllerTest,
       ALoadWithoutActivationIsReadyAtNinetyPercentAndAnnouncedTwiceOnceActivated) {
  sm->LoadScene("Level A", Engine::SceneLoadMode::Additive, false);
  EXPECT_TRUE(log.Contains("Loading Scene: Level A (Allow Scene Activation: False)"));
  Frames(4);
  EXPECT_EQ(std::vector<std::string>{"ready Level A"}, events);
  EXPECT_EQ(1u, log.Count("Scene Ready: Level A)"));
  ASSERT_TRUE(readyOperation);
  EXPECT_EQ(sm->loadOperations["Level A"], readyOperation);
  // The engine holds a load at 0.9 until activation is allowed, so more frames alone would not
  // finish it.
  EXPECT_FLOAT_EQ(0.9f, readyOperation->Progress());
  EXPECT_FALSE(sm->IsLoaded("Level A"));

  sm->ActivateScene("Level A");
  Frames(4);
  // Activation through the controller announces the scene twice, yet loadedScenes holds it once.
  // Listeners must therefore cope with a repeated name.
  EXPECT_EQ((std::vector<std::string>{"ready Level A", "loaded Level A", "loaded Level A"}), events);
  EXPECT_EQ((std::vector<std::string>{"Bootstrap", "Level A"}), LoadedNames()) << "listed once";
}

TEST_F(SceneManagerControllerTest, AnUnloadThroughTheControllerIsAnnouncedTwice) {
  sm->LoadScene("Level A");
  Frames(4);
  // Drops the load's events, so the list below holds the unload alone.
  events.clear();
  sm->UnloadScene("Level A");
  ASSERT_TRUE(sm->unloadOperations.contains("Level A"));
  Frames(4);
  // The finished operation stays in the map and can still be queried by name.
  EXPECT_TRUE(sm->unloadOperations["Level A"]->IsDone());
  EXPECT_EQ((std::vector<std::string>{"before unload Level A", "unloaded Level A", "unloaded Level A"}),
            events);
  EXPECT_EQ(1u, log.Count("Scene Unloaded: Level A)"));
  EXPECT_EQ(std::vector<std::string>{"Bootstrap"}, LoadedNames());
  EXPECT_FALSE(sm->GetScene("Level A").IsValid());
  EXPECT_FALSE(sm->IsLoaded("Level A"));
}

TEST_F(SceneManagerControllerTest, UnloadingTheActiveSceneMakesTheFirstLoadedSceneActive) {
  sm->LoadScene("Level A");
  sm->LoadScene("Level B");
  Frames(4);
  sm->SetActiveScene("Level B");
  EXPECT_EQ("Level B", sm->activeScene);
  EXPECT_EQ(SceneManager::GetSceneByName("Level B"), SceneManager::GetActiveScene());

  // Removing a scene that is not active must leave the active one alone. It also leaves Bootstrap
  // as the only other scene for the next step.
  sm->UnloadScene("Level A");
  Frames(3);
  EXPECT_EQ("Level B", sm->activeScene) << "another scene went";

  sm->UnloadScene("Level B");
  Frames(3);
  EXPECT_EQ("Bootstrap", sm->activeScene);
  EXPECT_EQ(SceneHandle::Of(bootstrap), SceneManager::GetActiveScene());
}

TEST_F(SceneManagerControllerTest, ScenesLoadedPastTheControllerAreMirroredToo) {
  // Bypasses the controller, so the event and the list entry can only come from its listening to
  // the engine. This path announces the scene once.
  SceneManager::LoadSceneAsync("Level B", Engine::SceneLoadMode::Additive);
  Frames(3);
  EXPECT_EQ(std::vector<std::string>{"loaded Level B"}, events);
  EXPECT_EQ((std::vector<std::string>{"Bootstrap", "Level B"}), LoadedNames());
}

TEST_F(SceneManagerControllerTest, ANameThatIsNotLoadedHasNoScene) {
  EXPECT_FALSE(sm->GetScene("Level A").IsValid());
  EXPECT_FALSE(sm->IsLoaded("Level A"));
  // Unlike Level A, this name is not in the build list either, and the answer is the same.
  EXPECT_FALSE(sm->IsLoaded("Nowhere"));
}

TEST_F(SceneManagerControllerTest, ActivatingASceneNeverLoadedIsReportedAndAnnouncesNothing) {
  sm->ActivateScene("Level A");
  Frames(2);
  EXPECT_TRUE(events.empty());
  // Exactly one error is required, but its wording is left open.
  EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
