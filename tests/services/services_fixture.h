#pragma once
// A bootstrap scene with the game data hub and the local services, configured by build settings of
// the test's choosing, and a clock that runs in frames of 1/60 s.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/services/local_services.h"
#include "platform/settings/build_settings.h"
#include "shell/game_data.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Mossbank::Galeway::Testing {

class ServicesFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ServicesFixture() : _dir("services") {}

  // Settings by name, as --setting gives them; the rest as the test settings have them.
  void Start(const std::map<std::string, std::string>& settings = {}) {
    Engine::BuildSettings build = GalewayTesting::TestSettings();
    ASSERT_TRUE(build.ApplyOverrides(settings, "the test"));
    Engine::BuildSettings::SetCurrent(build);
    Engine::Application::SetPersistentDataPath(_dir.Root().string());
    GameData::instance.Reset();
    runtime = std::make_unique<Engine::Runtime>();
    runtime->SetActiveScene(runtime->CreateScene("Bootstrap"));
    GameData::instance = GameData::Create();
    GameData::instance->saveData = std::make_shared<SaveData>();
  }

  void TearDown() override {
    runtime.reset();
    GameData::instance.Reset();
    Engine::Application::SetPersistentDataPath("");
    Engine::BuildSettings::SetCurrent(std::nullopt);
  }

  template <class T>
  T* Add(std::string_view name) {
    return Engine::SceneObject::Create(name)->AddComponent<T>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame(kFrame);
  }
  void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Runs frames until done() holds or limit seconds passed; whether it held.
  template <class F>
  bool RunUntil(F done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) runtime->RunFrame(kFrame);
    return done();
  }

  Engine::LocalServices& Local() { return Engine::LocalServices::Get(); }
  SaveData& Save() { return *GameData::instance->saveData; }
  const GalewayTesting::TempDir& Dir() const { return _dir; }

  std::unique_ptr<Engine::Runtime> runtime;

 private:
  GalewayTesting::TempDir _dir;
};

}  // namespace Mossbank::Galeway::Testing
