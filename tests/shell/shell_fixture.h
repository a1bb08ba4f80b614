#pragma once
// A running game world for the shell's tests: a runtime, an asset store over a fresh folder with
// scene files, a build list, a persistent data folder and the save cipher settings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"
#include "shell/game_data.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Mossbank::Galeway::Testing {

namespace fs = std::filesystem;

class ShellFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    fs::create_directories(_dir / "assets" / "scenes");
    fs::create_directories(_dir / "data");
    Engine::BuildSettings::SetCurrent(
        GalewayTesting::TestSettings("00112233445566778899aabbccddeeff", "0f0e0d0c0b0a09080706050403020100",
                                     "Galeway.Tests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    Engine::Application::SetPersistentDataPath((_dir / "data").string());
    GameData::instance.Reset();
    store = std::make_unique<Engine::AssetStore>((_dir / "assets").string());
    runtime = std::make_unique<Engine::Runtime>();
  }

  void TearDown() override {
    runtime.reset();
    store.reset();
    GameData::instance.Reset();
    Engine::SceneManager::SetBuildList({});
    Engine::Application::SetPersistentDataPath("");
    Engine::BuildSettings::SetCurrent(std::nullopt);
  }

  void WriteAsset(const std::string& address, const std::string& text) {
    fs::path path = _dir / "assets" / address;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A scene file per name, with one root object named after the scene, and a build list of them.
  void AddScenes(const std::vector<std::string>& names) {
    std::vector<Engine::BuildScene> list;
    for (const std::string& name : names) {
      std::string address = "scenes/" + name + ".json";
      WriteAsset(address, R"({"objects": [{"name": ")" + name + R"( root"}]})");
      list.push_back({name, address});
    }
    Engine::SceneManager::SetBuildList(list);
  }

  // A scene made in code that stands for the bootstrap scene, made active.
  Engine::Scene* Bootstrap() {
    Engine::Scene* scene = runtime->CreateScene("Bootstrap");
    runtime->SetActiveScene(scene);
    return scene;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame(kFrame);
  }

  fs::path DataDir() const { return _dir / "data"; }

  Engine::CaptureLogSink log;
  std::unique_ptr<Engine::AssetStore> store;
  std::unique_ptr<Engine::Runtime> runtime;

 private:
  GalewayTesting::TempDir _tmp{"shell"};
  fs::path _dir = _tmp.Root();
};

}  // namespace Mossbank::Galeway::Testing
