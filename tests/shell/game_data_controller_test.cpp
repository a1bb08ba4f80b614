/*
 * Tests the creation step of GameDataController, which chooses the shared GameData hub, fills in
 * its renderer data, configuration and records, and then adds play time to the record frame by
 * frame. Tests build controllers through the Controller helper and read the results from
 * GameData::instance or from a hub they passed in. The instance is static, so a test that wants a
 * second creation to use its own hub must clear it first, or the new controller adopts the old
 * hub. The last two tests check how camera registration and the splash screen reach that same hub.
 */
#include "shell/game_data_controller.h"

#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/rendering/render_pipeline.h"
#include "race/level_data.h"
#include "shell/register_camera_brain.h"
#include "shell/splash_screen_controller.h"
#include "shell_fixture.h"

namespace Mossbank::Galeway {
namespace {

constexpr const char* kRendererError = "Could not find field [m_RendererData]!";

class GameDataControllerTest : public Testing::ShellFixture {
 protected:
  // A controller whose fields are set before its creation step runs.
  GameDataController* Controller(GameData* assigned = nullptr, std::string configAddress = {}) {
    // Adding the component to an inactive object holds back its creation step until
    // SetActive(true), so the step already sees both fields. On an active object it would run
    // inside AddComponent, before either field is set.
    Engine::SceneObject* object = Engine::SceneObject::Create("Game Data");
    object->SetActive(false);
    auto* controller = object->AddComponent<GameDataController>();
    controller->gameData = assigned;
    controller->configAssetAddress = std::move(configAddress);
    object->SetActive(true);
    return controller;
  }
};

TEST_F(GameDataControllerTest, TheFirstControllerSharesItsHubOrANewOneAndLaterOnesAdoptIt) {
  GameData assigned;
  GameData existing;
  struct Case {
    const char* name;
    GameData* existing;
    GameData* assigned;
    GameData* expected;  // null: a hub made by the controller
  };
  const Case cases[] = {
      {"nothing to start from", nullptr, nullptr, nullptr},
      {"an assigned hub", nullptr, &assigned, &assigned},
      {"an existing instance wins over the assigned hub", &existing, &assigned, &existing},
      {"an existing instance", &existing, nullptr, &existing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning the instance on each pass, null included, removes the hub the previous case left
    // there; otherwise the first controller would adopt that one.
    GameData::instance = c.existing;
    GameDataController* first = Controller(c.assigned);
    ASSERT_TRUE(GameData::instance);
    if (c.expected) {
      EXPECT_EQ(c.expected, GameData::instance.Get());
    } else {
      EXPECT_NE(&assigned, GameData::instance.Get());
      EXPECT_NE(&existing, GameData::instance.Get());
    }
    EXPECT_EQ(GameData::instance.Get(), first->gameData.Get());

    GameData* shared = GameData::instance.Get();
    GameDataController* second = Controller();
    EXPECT_EQ(shared, GameData::instance.Get());
    EXPECT_EQ(shared, second->gameData.Get());
  }
}

TEST_F(GameDataControllerTest, RendererDataIsTheFirstOfTheForwardPipelinesList) {
  // The hub is preset with earlier, so a renderer that was written can be told from one left
  // alone. The list also holds second, to show that the first entry is the one taken.
  Engine::RendererData earlier, first, second;
  Engine::ForwardRenderPipelineAsset forward;
  forward.rendererDataList = {&first, &second};
  Engine::ForwardRenderPipelineAsset forwardWithoutRenderers;
  Engine::RenderPipelineAsset otherKind;
  struct Case {
    const char* name;
    Engine::RenderPipelineAsset* active;
    Engine::RenderPipelineAsset* expectedPipeline;
    Engine::RendererData* expectedRenderer;
    bool error;
  };
  // The error depends on the kind of the active pipeline, not on whether a renderer was found: a
  // forward pipeline with an empty list is still stored, the earlier renderer stays and this error
  // is not logged.
  const Case cases[] = {
      {"no active pipeline", nullptr, nullptr, &earlier, true},
      {"a pipeline of another kind", &otherKind, nullptr, &earlier, true},
      {"the forward pipeline", &forward, &forward, &first, false},
      {"the forward pipeline without renderer data", &forwardWithoutRenderers, &forwardWithoutRenderers,
       &earlier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    GameData hub;
    hub.rendererData = &earlier;
    Engine::GraphicsSettings::SetCurrentRenderPipeline(c.active);
    // An instance left from the previous case would win over this case's hub, which would then
    // stay unfilled.
    GameData::instance.Reset();
    Controller(&hub);
    EXPECT_EQ(c.expectedPipeline, hub.renderPipelineAsset.Get());
    EXPECT_EQ(c.expectedRenderer, hub.rendererData.Get());
    EXPECT_EQ(c.error ? 1u : 0u, log.Count(kRendererError));
  }
}

TEST_F(GameDataControllerTest, TheConfigurationIsLoadedByAddressDuringCreation) {
  // The grass material is an asset of its own that the configuration names by path, so the right
  // friction value proves that the nested reference was resolved too. The stone material is not
  // named in the JSON and stays null.
  WriteAsset("materials/grass.json", R"({"type": "Engine.PhysicsMaterial", "name": "Grass",
                                         "fields": {"dynamicFriction": 0.9}})");
  WriteAsset("config/game.json", R"({"type": "Mossbank.Galeway.GameConfig", "name": "Game Config",
                                     "fields": {"grassMaterial": {"asset": "materials/grass.json"}}})");
  Controller(nullptr, "config/game.json");
  GameConfig* config = GameData::instance->gameConfig.Get();
  ASSERT_NE(nullptr, config);
  ASSERT_TRUE(config->grassMaterial);
  EXPECT_EQ(0.9f, config->grassMaterial->dynamicFriction);
  EXPECT_FALSE(config->stoneMaterial);
}

TEST_F(GameDataControllerTest, AnAddressThatDoesNotLoadLeavesTheConfigurationEmpty) {
  Controller(nullptr, "config/missing.json");
  ASSERT_TRUE(GameData::instance);
  EXPECT_FALSE(GameData::instance->gameConfig);
  EXPECT_TRUE(GameData::instance->saveData) << "creation went on";
}

TEST_F(GameDataControllerTest, RecordsAreCreatedOnlyWhereMissing) {
  GameData fresh;
  Controller(&fresh);
  ASSERT_TRUE(fresh.saveData);
  EXPECT_EQ(0, fresh.saveData->levelsCompleted);
  EXPECT_NE(0, fresh.saveData->creationTime) << "a new record, stamped";
  EXPECT_TRUE(fresh.levelData);

  GameData filled;
  GameConfig config;
  // The configuration, the record and the level data are already set; comparing the pointers
  // further down shows that the same objects are kept, not equal copies.
  filled.gameConfig = &config;
  filled.saveData = std::make_shared<SaveData>();
  filled.saveData->levelsCompleted = 4;
  filled.levelData = std::make_shared<LevelData>();
  auto record = filled.saveData;
  auto level = filled.levelData;
  GameData::instance.Reset();
  // The first controller could log the renderer error as well, and the full list compared below
  // must hold the lines of the second one only.
  log.Clear();
  Controller(&filled, "config/missing.json");
  EXPECT_EQ(record, filled.saveData);
  EXPECT_EQ(level, filled.levelData);
  EXPECT_EQ(&config, filled.gameConfig.Get());
  EXPECT_EQ(std::vector<std::string>{kRendererError}, log.Messages(Engine::LogLevel::Error))
      << "a set configuration is not loaded again";
}

TEST_F(GameDataControllerTest, PlayTimeGrowsByTheScaledTimeOfEveryFrameOfTheCurrentRecord) {
  Controller();
  Engine::Time::SetTimeScale(0.5f);
  Frames(10);
  EXPECT_NEAR(10 * kFrame * 0.5f, GameData::instance->saveData->playTime, 1e-5f);

  // The record read from the file replaces the first one; time goes on the new one.
  auto loaded = std::make_shared<SaveData>();
  // Starting at 100 shows that the six frames are added to the replacement's own value; a
  // controller holding on to the first record would leave this one at 100.
  loaded->playTime = 100.0f;
  GameData::instance->saveData = loaded;
  Engine::Time::SetTimeScale(1.0f);
  Frames(6);
  EXPECT_NEAR(100.0f + 6 * kFrame, loaded->playTime, 1e-4f);
}

TEST_F(GameDataControllerTest, TheCameraBrainEnabledLastIsTheHubs) {
  Controller();
  auto brainObject = [](const char* name) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->AddComponent<Engine::CameraBrain>();
    object->AddComponent<RegisterCameraBrain>();
    return object;
  };
  Engine::SceneObject* first = brainObject("first camera");
  EXPECT_EQ(first->GetComponent<Engine::CameraBrain>(), GameData::instance->cameraBrain.Get());
  Engine::SceneObject* second = brainObject("second camera");
  EXPECT_EQ(second->GetComponent<Engine::CameraBrain>(), GameData::instance->cameraBrain.Get());

  // Disabling a camera that is not the current one leaves the hub's brain alone. Enabling it again
  // makes it the latest, so registration happens on each enabling and not just at creation.
  first->SetActive(false);
  EXPECT_EQ(second->GetComponent<Engine::CameraBrain>(), GameData::instance->cameraBrain.Get());
  first->SetActive(true);
  EXPECT_EQ(first->GetComponent<Engine::CameraBrain>(), GameData::instance->cameraBrain.Get());
}

TEST_F(GameDataControllerTest, TheSplashSequenceEndReachesTheHub) {
  Controller();
  int completions = 0;
  GameData::instance->onSplashScreenCompleted.Add([&] { ++completions; });
  auto* splash = Engine::SceneObject::Create("Splash")->AddComponent<SplashScreenController>();
  splash->OnCompleted();
  EXPECT_EQ(1, completions);
  EXPECT_EQ(1u, log.Count("Splash screen completed."));
}

}  // namespace
}  // namespace Mossbank::Galeway
