/*
 * Checks that a GameManager makes its config the active one before an ordinary component on the
 * same object is created, and that it supplies a config of its own when given none. Activate
 * builds the object while it is inactive, so the config can be assigned before any creation
 * callback runs, and the reading component records in OnCreate what it finds. The active config is
 * static state shared between tests, so the fixture clears it after each one.
 */
#include "kit/text/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace Tellwick::Kit::Core {
namespace {

// An ordinary component that needs texts as soon as it is created.
class TextAtCreation : public Engine::Behaviour {
  ENGINE_OBJECT(TextAtCreation, "Tests.TextAtCreation", Engine::Behaviour)
 public:
  void OnCreate() override {
    Behaviour::OnCreate();
    sawConfig = GameConfigAsset::instance();
    text = GameConfigAsset::GetText("{hello}");
  }
  GameConfigAsset* sawConfig = nullptr;
  std::string text;
};

class KitGameManager : public ::testing::Test {
 protected:
  // A config made inside a test body is already gone here, so the static pointer to it must not
  // stay set for the next test.
  void TearDown() override { GameConfigAsset::instance(nullptr); }

  // The ordinary component is added first, so only the execution order puts the manager ahead.
  std::pair<GameManager*, TextAtCreation*> Activate(GameConfigAsset* config) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Bootstrap");
    // Holds OnCreate back until SetActive(true). On an active object the reader would be created
    // before the manager exists and before configAsset is set.
    object->SetActive(false);
    auto* reader = object->AddComponent<TextAtCreation>();
    auto* manager = object->AddComponent<GameManager>();
    manager->configAsset = config;
    object->SetActive(true);
    return {manager, reader};
  }

  Engine::Runtime runtime;
};

TEST_F(KitGameManager, ActivatesItsConfigBeforeOrdinaryComponentsAreCreated) {
  LocalizationAsset table;
  LocalizedText hello;
  hello.key = "hello";
  hello.English = "Hello";
  table.items = {hello};
  GameConfigAsset config;
  config.SetName("Text Config");
  config.localizationTableAssets = {&table};
  // Has to exist before Activate, because the "Active config" message is written during
  // activation.
  Engine::CaptureLogSink log;

  auto [manager, reader] = Activate(&config);
  EXPECT_EQ(GameConfigAsset::instance(), &config);
  EXPECT_EQ(reader->sawConfig, &config);
  EXPECT_EQ(reader->text, "Hello");
  EXPECT_TRUE(manager->isInitialized());
  const std::vector<std::string> lines = log.Messages(Engine::LogLevel::Info);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Active config: Text Config"), lines.end());
}

TEST_F(KitGameManager, MakesAnEmptyConfigWhenNoneIsGiven) {
  auto [manager, reader] = Activate(nullptr);
  ASSERT_NE(GameConfigAsset::instance(), nullptr);
  EXPECT_EQ(manager->configAsset.Get(), GameConfigAsset::instance());
  EXPECT_EQ(reader->sawConfig, GameConfigAsset::instance());
  EXPECT_EQ(reader->text, "");
  // The made config goes with its manager.
  Engine::DestroyImmediate(manager->GetSceneObject());
  EXPECT_EQ(GameConfigAsset::instance(), nullptr);
}

}  // namespace
}  // namespace Tellwick::Kit::Core
