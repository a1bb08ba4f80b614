/*
 * Builds the world a scene manager test runs in: it writes scene files to a temporary folder,
 * creates a runtime and then an asset store over that folder, and registers the scenes by name.
 * Object hooks and manager notifications all append to one process-wide list of strings, so a test
 * can compare the exact order of events across both sources. Notifications and completions are
 * logged only after Listen or Track has subscribed.
 */
#include "scene_test_fixture.h"

#include "platform/core/scene_object.h"

namespace SceneTests {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

void Recorder::OnCreate() {
  Events().push_back(label + ".create");
  if (survive) Engine::SurviveSceneUnloads(GetSceneObject());
}

void SceneManagerTest::SetUp() {
  Events().clear();
  _runtime = std::make_unique<Engine::Runtime>();
  _store = std::make_unique<Engine::AssetStore>(_root.string());
  WriteScene("scenes/boot.json", "boot");
  WriteScene("scenes/level_a.json", "a");
  WriteScene("scenes/level_b.json", "b");
  // The text stops inside an object, so this scene exists but cannot be parsed, while "Missing"
  // below names a file that is never written: two different ways for a load to fail.
  Write("scenes/broken.json", R"({"objects": [ {"name": )");
  Engine::SceneManager::SetBuildList({{"Boot", "scenes/boot.json"},
                                      {"LevelA", "scenes/level_a.json"},
                                      {"LevelB", "scenes/level_b.json"},
                                      {"Broken", "scenes/broken.json"},
                                      {"Missing", "scenes/missing.json"}});
}

void SceneManagerTest::TearDown() {
  // Teardown reverses SetUp, so the store goes while the runtime still exists.
  _store.reset();
  _runtime.reset();
  Engine::SceneManager::SetBuildList({});
}

void SceneManagerTest::Write(const std::string& path, const std::string& text) {
  std::filesystem::path full = _root / path;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << text;
}

void SceneManagerTest::WriteScene(const std::string& path, const std::string& label) {
  Write(path, R"({"objects": [{"name": ")" + label +
                  R"(", "components": [{"type": "Tests.Scene.Recorder", "fields": {"label": ")" + label +
                  R"("}}]}]})");
}

void SceneManagerTest::Listen() {
  Engine::SceneManager::SceneLoaded().Add([](Engine::SceneHandle scene, Engine::SceneLoadMode mode) {
    Events().push_back("loaded:" + scene.Name() + (mode == Engine::SceneLoadMode::Single ? " single" : ""));
  });
  Engine::SceneManager::SceneUnloaded().Add(
      [](Engine::SceneHandle scene) { Events().push_back("unloaded:" + scene.Name()); });
  Engine::SceneManager::ActiveSceneChanged().Add([](Engine::SceneHandle from, Engine::SceneHandle to) {
    Events().push_back("active:" + from.Name() + "->" + to.Name());
  });
}

void SceneManagerTest::Track(const std::shared_ptr<Engine::AsyncOperation>& op, const std::string& name) {
  // The name is captured by copy because completion can come after the caller's string is gone.
  op->completed.Add([name](Engine::AsyncOperation& done) {
    Events().push_back("completed:" + name + (done.Failed() ? " failed" : ""));
  });
}

}  // namespace SceneTests

// Called by the test main before any test runs.
void RegisterSceneTestTypes() { Engine::TypeRegistry::Register<SceneTests::Recorder>(); }
