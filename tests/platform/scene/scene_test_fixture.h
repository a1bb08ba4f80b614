#pragma once
// A temporary asset folder with scene files, a build list, a runtime, and a log of what happened
// in which order: hooks of the scenes' objects and the scene manager's notifications.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/temp_dir.h"

namespace SceneTests {

std::vector<std::string>& Events();

class Recorder : public Engine::Behaviour {
  ENGINE_OBJECT(Recorder, "Tests.Scene.Recorder", Engine::Behaviour)
 public:
  std::string label;
  bool survive = false;  // moves its object out of scene loads when created
  static void DeclareFields(Engine::Fields<Recorder>& f) {
    f.Add("label", &Recorder::label);
    f.Add("survive", &Recorder::survive);
  }
  void OnCreate() override;
  void OnEnabled() override { Events().push_back(label + ".enable"); }
  void OnDestroyed() override { Events().push_back(label + ".destroyed"); }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Write(const std::string& path, const std::string& text);
  // A scene file with one object whose recorder has this label.
  void WriteScene(const std::string& path, const std::string& label);
  void Frame() { _runtime->RunFrame(1.0f / 60.0f); }
  // Logs the scene manager's notifications, and an operation's completion.
  void Listen();
  void Track(const std::shared_ptr<Engine::AsyncOperation>& op, const std::string& name);

  GalewayTesting::TempDir _tmp{"scenes"};
  std::filesystem::path _root = _tmp.Root();
  std::unique_ptr<Engine::Runtime> _runtime;
  std::unique_ptr<Engine::AssetStore> _store;
};

}  // namespace SceneTests
