/*
 * Loads and unloads scenes by address through the controller and checks its events, log lines and
 * bookkeeping against the scenes that are really up. The fixture turns the controller's events
 * into one ordered list of strings, so a test can compare both which events came and in what
 * order. Loads and unloads advance with the frames, so each test makes its calls, runs a few
 * frames and then looks at the result. The last loaded instance and the held activation are kept
 * as well, for tests that go on from there.
 */
#include "shell/asset_scene_manager_controller.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/scene/scene_manager.h"
#include "shell_fixture.h"

namespace Tellwick::Kit::Core {
namespace {

using Mode = AssetSceneManagerController::ActivationMode;
using Engine::SceneManager;

// The address is a path, while the scene manager knows the same scene by its bare name, "Level A".
constexpr const char* kAddress = "scenes/Level A.json";

class AssetSceneManagerControllerTest : public Mossbank::Galeway::Testing::ShellFixture {
 protected:
  // The base set-up comes first, as the scenes and the controller's object are added to what it
  // builds.
  void SetUp() override {
    ShellFixture::SetUp();
    AddScenes({"Level A"});
    controllerObject = Engine::SceneObject::Create("Asset Scenes", Bootstrap());
    controller = controllerObject->AddComponent<AssetSceneManagerController>();
    controller->onSceneLoaded.Add([this](const std::string& address, const Engine::SceneInstance& instance) {
      events.push_back("loaded " + address);
      lastInstance = instance;
    });
    // The operation is kept because a held activation can be finished only through it.
    controller->onSceneReady.Add([this](const std::string& address, const Engine::SceneInstance&,
                                        const AssetSceneManagerController::Operation& op) {
      events.push_back("ready " + address);
      readyActivation = op;
    });
    controller->onSceneLoadedAndActivated.Add(
        [this](const std::string& address, const Engine::SceneInstance&,
               const AssetSceneManagerController::Operation&) { events.push_back("activated " + address); });
    controller->onSceneUnloaded.Add(
        [this](const std::string& address) { events.push_back("unloaded " + address); });
  }

  bool SceneIsUp(const char* name = "Level A") const { return SceneManager::GetSceneByName(name).IsValid(); }
  // The pattern has to match a whole line, not a part of it. Patterns are used where a line
  // carries a duration in milliseconds that differs from run to run.
  std::size_t MatchingLines(const char* pattern) const {
    std::size_t count = 0;
    for (const std::string& line : log.Messages())
      if (std::regex_match(line, std::regex(pattern))) ++count;
    return count;
  }

  Engine::SceneObject* controllerObject = nullptr;
  AssetSceneManagerController* controller = nullptr;
  std::vector<std::string> events;
  Engine::SceneInstance lastInstance;
  AssetSceneManagerController::Operation readyActivation;
};

// The modes differ in how far a load goes by itself. DontActivate stops once the scene is loaded,
// ActivateUntilReady holds just before activation, and the other two bring the scene up, but only
// ActivateWhenCompleted also announces the activation.
TEST_F(AssetSceneManagerControllerTest, EachActivationModeStopsAtItsOwnPoint) {
  AddScenes({"Scene 0", "Scene 1", "Scene 2", "Scene 3"});
  struct Case {
    Mode mode;
    std::vector<std::string> events;  // with "@" for the address
    bool progressIsOne;
    bool sceneUp;
    std::size_t readyLines;      // "Scene activated [0] ..."
    std::size_t completedLines;  // "Scene activated [1] ..."
  };
  const Case cases[] = {
      {Mode::DontActivate, {"loaded @"}, false, false, 0, 0},
      {Mode::ActivateUntilReady, {"loaded @", "ready @"}, false, false, 1, 0},
      {Mode::ActivateWhenCompleted, {"loaded @", "activated @"}, true, true, 1, 1},
      {Mode::ActivateImmediately, {"loaded @"}, true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The number of the mode picks the scene, so each case has an address of its own and no load
    // meets one from an earlier case.
    const std::string name = "Scene " + std::to_string(static_cast<int>(c.mode));
    const std::string address = "scenes/" + name + ".json";
    events.clear();
    log.Clear();
    controller->LoadScene(address, Engine::SceneLoadMode::Additive, c.mode);
    Frames(6);
    std::vector<std::string> expected;
    // Puts the address in place of the "@": for mode 0 "loaded @" becomes "loaded scenes/Scene
    // 0.json".
    for (std::string e : c.events) expected.push_back(e.replace(e.find('@'), 1, address));
    EXPECT_EQ(expected, events);
    // The address counts as loaded in every mode, even where the scene has not been activated.
    EXPECT_TRUE(controller->IsLoaded(address));
    EXPECT_TRUE(controller->handles.contains(address));
    ASSERT_TRUE(controller->sceneLoadProgress.contains(address));
    float progress = controller->sceneLoadProgress[address];
    if (c.progressIsOne) {
      EXPECT_EQ(1.0f, progress);
    } else {
      EXPECT_LT(progress, 1.0f);
    }
    EXPECT_EQ(c.sceneUp, SceneIsUp(name.c_str()));
    EXPECT_EQ(1u, log.Count("Start scene loading."));
    EXPECT_EQ(1u, MatchingLines(R"(Scene loaded in \[\d+ms\])"));
    EXPECT_EQ(c.readyLines, MatchingLines(R"(Scene activated \[0\] in \[\d+ms\])"));
    EXPECT_EQ(c.completedLines, MatchingLines(R"(Scene activated \[1\] in \[\d+ms\])"));
  }
  EXPECT_EQ(4u, controller->loaded.size()) << "loads of different addresses stand side by side";
}

// A held load rests at a progress of 0.9 with its scene not up. Setting the flag on the operation
// from the ready event lets it finish, without another call to the controller.
TEST_F(AssetSceneManagerControllerTest, AnActivationHeldAtItsReadyPointFinishesWhenAllowed) {
  controller->LoadScene(kAddress, Engine::SceneLoadMode::Additive, Mode::ActivateUntilReady);
  Frames(6);
  ASSERT_TRUE(readyActivation);
  EXPECT_FLOAT_EQ(0.9f, controller->sceneLoadProgress[kAddress]);
  EXPECT_FALSE(SceneIsUp());
  readyActivation->allowSceneActivation = true;
  Frames(2);
  EXPECT_TRUE(SceneIsUp());
  EXPECT_EQ(SceneManager::GetSceneByName("Level A"), lastInstance.Scene());
}

// A call with force set to false leaves the loaded copy alone and only logs a line. The plain call
// forces by default: it unloads the old copy first and then loads a new one.
TEST_F(AssetSceneManagerControllerTest, ALoadedAddressIsLoadedAgainOnlyWithForce) {
  controller->LoadScene(kAddress);
  Frames(6);
  // The handle is kept to tell the two copies apart, since both have the same name.
  Engine::SceneHandle first = SceneManager::GetSceneByName("Level A");
  events.clear();

  controller->LoadScene(kAddress, Engine::SceneLoadMode::Additive, Mode::ActivateWhenCompleted, false);
  Frames(6);
  EXPECT_EQ(1u, log.Count("Scene already loaded. Use force if it should be unloaded and loaded again."));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(first, SceneManager::GetSceneByName("Level A"));

  controller->LoadScene(kAddress);
  Frames(8);
  const std::string a = kAddress;
  EXPECT_EQ((std::vector<std::string>{"unloaded " + a, "loaded " + a, "activated " + a}), events);
  // The address is listed once after the reload, not once per load.
  EXPECT_EQ(std::vector<std::string>{kAddress}, controller->loaded);
  EXPECT_FALSE(first.IsValid()) << "the first copy went";
  EXPECT_TRUE(SceneIsUp());
  EXPECT_EQ(2, SceneManager::SceneCount()) << "bootstrap and one copy of the level";
}

// Both calls are made without a frame between them, so the load is asked for while the unload is
// still under way. The new copy must not be taken down by the old one's unload.
TEST_F(AssetSceneManagerControllerTest, ALoadDuringAnUnloadOfTheSameAddressStartsAfterIt) {
  controller->LoadScene(kAddress);
  Frames(6);
  Engine::SceneHandle first = SceneManager::GetSceneByName("Level A");
  events.clear();
  controller->UnloadScene(kAddress);
  controller->LoadScene(kAddress);
  Frames(10);
  // Guards the call to back() below, which is undefined on an empty vector.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("activated " + std::string(kAddress), events.back());
  auto firstLoaded = std::find(events.begin(), events.end(), "loaded " + std::string(kAddress));
  ASSERT_NE(events.end(), firstLoaded);
  // Searches only from the first load onward. How many unload events come before it is left open;
  // none may come after it.
  EXPECT_EQ(events.end(), std::find(firstLoaded, events.end(), "unloaded " + std::string(kAddress)))
      << "every unload announcement comes before the new load";
  EXPECT_FALSE(first.IsValid());
  EXPECT_TRUE(SceneIsUp());
  EXPECT_EQ(std::vector<std::string>{kAddress}, controller->loaded);
}

// After an unload the address is gone from the loaded list, the handles and the progress entries
// alike.
TEST_F(AssetSceneManagerControllerTest, AnUnloadForgetsTheAddress) {
  controller->LoadScene(kAddress);
  Frames(6);
  events.clear();
  controller->UnloadScene(kAddress);
  Frames(4);
  EXPECT_EQ(std::vector<std::string>{"unloaded " + std::string(kAddress)}, events);
  EXPECT_TRUE(controller->loaded.empty());
  EXPECT_FALSE(controller->handles.contains(kAddress));
  EXPECT_FALSE(controller->sceneLoadProgress.contains(kAddress));
  EXPECT_FALSE(SceneIsUp());
}

TEST_F(AssetSceneManagerControllerTest, UnloadingAnAddressThatIsNotLoadedIsAnErrorAfterItsEntriesGo) {
  // Planted by hand, as no load has run. It shows that the entry is removed even though the unload
  // ends in an error and raises no event.
  controller->sceneLoadProgress[kAddress] = 0.5f;
  controller->UnloadScene(kAddress);
  Frames(2);
  EXPECT_EQ(1u, log.Count("Scene to unload is not loaded!"));
  EXPECT_FALSE(controller->sceneLoadProgress.contains(kAddress));
  EXPECT_TRUE(events.empty());
}

// The object is switched off before a frame has run, so the load gets no further: no event is
// raised and the address never counts as loaded.
TEST_F(AssetSceneManagerControllerTest, ALoadStopsWithItsObject) {
  controller->LoadScene(kAddress);
  controllerObject->SetActive(false);
  Frames(6);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(controller->loaded.empty());
}

}  // namespace
}  // namespace Tellwick::Kit::Core
