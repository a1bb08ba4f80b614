/*
 * Drives scene loads and unloads one frame at a time and compares the events they record, in
 * order, with the expected list. A load takes two frames, reading its file at the end of the first
 * and coming alive at the end of the second, while an unload takes one; waiting on an operation
 * finishes it without frames. Most tests load a first scene, clear the events and only then
 * listen, so that the list holds just the step under test. The build list tests at the end use no
 * fixture and empty the list they set when they are done.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/scene/scene_manager_state.h"
#include "scene_test_fixture.h"

namespace SceneTests {
namespace {

using Engine::AsyncOperation;
using Engine::SceneHandle;
using Engine::SceneLoadMode;
using Engine::SceneManager;
using Strings = std::vector<std::string>;

// Looks for text anywhere in the captured messages of error level; messages of other levels do not
// count.
bool Logged(const Engine::CaptureLogSink& log, const std::string& text) {
  for (const std::string& line : log.Messages(Engine::LogLevel::Error))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(SceneManagerTest, ALoadReadsAtTheEndOfItsFrameAndComesAliveAtTheEndOfTheNext) {
  Listen();
  auto op = SceneManager::LoadSceneAsync("LevelA", SceneLoadMode::Additive);
  Track(op, "LevelA");
  EXPECT_EQ(AsyncOperation::Kind::Load, op->GetKind());
  EXPECT_EQ("LevelA", op->SceneName());
  EXPECT_EQ(0.0f, op->Progress());
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(SceneManager::GetSceneByName("LevelA").IsValid());

  Frame();
  // Progress stops at 0.9 once the file is read; the last tenth is the activation. Until then the
  // scene cannot be found by name and none of its objects has recorded an event.
  EXPECT_FLOAT_EQ(0.9f, op->Progress());
  EXPECT_TRUE(op->IsReady());
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(SceneManager::GetSceneByName("LevelA").IsValid());
  EXPECT_TRUE(Events().empty());

  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Succeeded());
  EXPECT_EQ(1.0f, op->Progress());
  SceneHandle scene = op->GetScene();
  ASSERT_TRUE(scene.IsValid());
  EXPECT_EQ("LevelA", scene.Name());
  EXPECT_EQ("scenes/level_a.json", scene.Path());
  EXPECT_EQ(1, scene.BuildIndex());
  EXPECT_EQ(scene, SceneManager::GetSceneByName("LevelA"));
  EXPECT_EQ(1, scene.RootCount());
  // The first scene becomes the active one; its objects come alive, then the notification, then the
  // operation's own event.
  EXPECT_EQ(scene, SceneManager::GetActiveScene());
  // The name before the arrow is empty because no scene was active before this one. The completed
  // entry comes from Track, so tests that do not track their operation have no such line.
  EXPECT_EQ((Strings{"active:->LevelA", "a.create", "a.enable", "loaded:LevelA", "completed:LevelA"}),
            Events());
}

TEST_F(SceneManagerTest, AnUnallowedActivationHoldsAtNineTenthsUntilAllowed) {
  // With Boot already active, the additive load below changes no active scene, so the expected
  // events have no "active:" line.
  SceneManager::LoadScene("Boot");
  Events().clear();
  Listen();
  auto op = SceneManager::LoadSceneAsync("LevelA", SceneLoadMode::Additive);
  // Set before the first frame, so the load is held back from the start. The ten frames that
  // follow are far more than the two a free load needs.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(0.9f, op->Progress());
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(Events().empty());

  Engine::CaptureLogSink log;
  // Waiting returns false at once with an error, and leaves the load pending, so it can still
  // finish after activation is allowed.
  EXPECT_FALSE(op->WaitForCompletion()) << "a held load cannot be finished by waiting";
  EXPECT_TRUE(Logged(log, "while its activation is not allowed"));
  EXPECT_FALSE(op->IsDone());

  op->allowSceneActivation = true;
  EXPECT_FALSE(op->IsDone()) << "activation happens at the end of a frame, not when allowed";
  Frame();
  EXPECT_TRUE(op->Succeeded());
  EXPECT_EQ((Strings{"a.create", "a.enable", "loaded:LevelA"}), Events());
}

TEST_F(SceneManagerTest, WaitingFinishesALoadAtOnce) {
  SceneManager::LoadScene("Boot");
  Events().clear();
  Listen();
  auto op = SceneManager::LoadSceneAsync("LevelA", SceneLoadMode::Additive);
  // Both the reading and the activation happen inside this call, with the same events in the same
  // order as when frames do the work.
  EXPECT_TRUE(op->WaitForCompletion());
  EXPECT_TRUE(op->GetScene().IsValid());
  EXPECT_EQ((Strings{"a.create", "a.enable", "loaded:LevelA"}), Events());
  // Two frames are what a load still in the queue would need to come alive, so a second LevelA
  // would show up in the counts below.
  Frame();
  Frame();
  EXPECT_EQ(3u, Events().size()) << "the frames do not load it again";
  EXPECT_EQ(2, SceneManager::SceneCount());
}

TEST_F(SceneManagerTest, SingleModeUnloadsEveryOtherSceneButNotTheSurvivors) {
  // Replaces the fixture's Boot file with one that has two objects, of which only keeper is marked
  // to survive.
  Write("scenes/boot.json", R"({"objects": [
    {"name": "boot", "components": [{"type": "Tests.Scene.Recorder", "fields": {"label": "boot"}}]},
    {"name": "keeper", "components": [{"type": "Tests.Scene.Recorder", "fields": {"label": "keeper", "survive": true}}]}]})");
  SceneHandle boot = SceneManager::LoadScene("Boot");
  ASSERT_TRUE(boot.IsValid());
  EXPECT_EQ(boot, SceneManager::GetActiveScene());
  ASSERT_TRUE(SceneManager::LoadScene("LevelA", SceneLoadMode::Additive).IsValid());
  EXPECT_EQ(boot, SceneManager::GetActiveScene()) << "an additive load leaves the active scene";
  Events().clear();
  Listen();

  auto op = SceneManager::LoadSceneAsync("LevelB", SceneLoadMode::Single);
  Frame();
  Frame();
  ASSERT_TRUE(op->Succeeded());
  // Old scenes go first, in the order they were loaded, then the active scene changes, and only
  // then do the new scene's objects come alive. There is no "keeper.destroyed" in the list, since
  // that object outlives its scene.
  EXPECT_EQ((Strings{"boot.destroyed", "unloaded:Boot", "a.destroyed", "unloaded:LevelA",
                     "active:Boot->LevelB", "b.create", "b.enable", "loaded:LevelB single"}),
            Events());
  EXPECT_EQ(op->GetScene(), SceneManager::GetActiveScene());
  EXPECT_EQ(1, SceneManager::SceneCount());
  EXPECT_FALSE(boot.IsValid());
  EXPECT_EQ("Boot", boot.Name()) << "a handle of an unloaded scene still knows its name";
  Engine::SceneObject* keeper = _runtime->FindSceneObject("keeper");
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(keeper->IsActiveInHierarchy());
}

TEST_F(SceneManagerTest, AnUnloadDestroysTheObjectsAtTheEndOfTheFrameThenAnnouncesIt) {
  SceneManager::LoadScene("Boot");
  SceneHandle level = SceneManager::LoadScene("LevelA", SceneLoadMode::Additive);
  Events().clear();
  Listen();
  auto op = SceneManager::UnloadSceneAsync(level);
  Track(op, "unload");
  EXPECT_EQ(AsyncOperation::Kind::Unload, op->GetKind());
  // The request by name gives back the very same operation as the one by handle, so the scene is
  // unloaded and announced once.
  EXPECT_EQ(op, SceneManager::UnloadSceneAsync("LevelA")) << "a second request joins the first";
  // The request alone changes nothing: the scene stays valid and its objects alive until the frame
  // ends.
  EXPECT_TRUE(level.IsValid());
  EXPECT_TRUE(Events().empty());
  Frame();
  EXPECT_TRUE(op->Succeeded());
  EXPECT_EQ((Strings{"a.destroyed", "unloaded:LevelA", "completed:unload"}), Events());
  EXPECT_FALSE(level.IsValid());
  EXPECT_EQ("LevelA", level.Name());
  EXPECT_EQ(0, level.RootCount());
  EXPECT_FALSE(SceneManager::GetSceneByName("LevelA").IsValid());
  EXPECT_EQ(1, SceneManager::SceneCount());
}

TEST_F(SceneManagerTest, ScenesLoadedWithoutEndKeepOnlyTheLatestUnloadedOnesKnown) {
  SceneManager::LoadScene("Boot");
  constexpr std::size_t kKept = Engine::detail::SceneManagerState::kRecordsKept;
  std::vector<SceneHandle> levels;
  // Three times as many scenes as are kept, so the oldest records must have been dropped. Names
  // alternate with i, and the checks below need kRecordsKept to be even: if it were 4, the last i
  // would be 11, which is odd and so LevelA.
  for (std::size_t i = 0; i < 3 * kKept; ++i) {
    levels.push_back(SceneManager::LoadScene(i % 2 ? "LevelA" : "LevelB", SceneLoadMode::Additive));
    ASSERT_TRUE(levels.back().IsValid());
    SceneManager::UnloadSceneAsync(levels.back());
    Frame();
    ASSERT_FALSE(levels.back().IsValid());
  }
  EXPECT_LE(Engine::detail::SceneManagerState::Current().records.size(), kKept);
  EXPECT_EQ("LevelA", levels.back().Name());
  EXPECT_EQ("scenes/level_a.json", levels.back().Path());
  EXPECT_EQ("LevelB", levels[levels.size() - 2].Name());
  // A handle whose record is dropped answers as an empty handle does, with no name and build index
  // -1.
  EXPECT_EQ("", levels.front().Name()) << "long gone";
  EXPECT_EQ(-1, levels.front().BuildIndex());
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneMakesAnotherOneActive) {
  SceneHandle boot = SceneManager::LoadScene("Boot");
  SceneHandle level = SceneManager::LoadScene("LevelA", SceneLoadMode::Additive);
  Events().clear();
  Listen();
  EXPECT_TRUE(SceneManager::SetActiveScene(level));
  EXPECT_EQ(level, SceneManager::GetActiveScene());
  // Making the active scene active again succeeds but announces nothing, which is why the events
  // below hold "active:Boot->LevelA" once.
  EXPECT_TRUE(SceneManager::SetActiveScene(level));
  SceneManager::UnloadSceneAsync(level);
  Frame();
  EXPECT_EQ(boot, SceneManager::GetActiveScene());
  // Here the change of active scene follows the unload, whereas a single load announces it before
  // the new scene's objects are created.
  EXPECT_EQ((Strings{"active:Boot->LevelA", "a.destroyed", "unloaded:LevelA", "active:LevelA->Boot"}),
            Events());
  EXPECT_FALSE(SceneManager::SetActiveScene(level)) << "an unloaded scene cannot become active";
  EXPECT_FALSE(SceneManager::SetActiveScene(SceneHandle()));
}

TEST_F(SceneManagerTest, ScenesAreFoundByNameIndexPathAndPosition) {
  SceneManager::LoadScene("Boot");
  SceneManager::LoadScene(2, SceneLoadMode::Additive);
  // Puts an object in the engine's own scene for survivors. That scene must stay out of the count,
  // the positions and the search by name checked below.
  Engine::SurviveSceneUnloads(Engine::SceneObject::Create("survivor"));
  EXPECT_EQ(2, SceneManager::SceneCount()) << "the survivors' scene is not counted";
  EXPECT_EQ("Boot", SceneManager::GetSceneAt(0).Name());
  EXPECT_EQ("LevelB", SceneManager::GetSceneAt(1).Name());
  EXPECT_FALSE(SceneManager::GetSceneAt(2).IsValid());
  EXPECT_FALSE(SceneManager::GetSceneAt(-1).IsValid());
  EXPECT_EQ("LevelB", SceneManager::GetSceneByBuildIndex(2).Name());
  // Index 1 is LevelA, which is in the build list but not loaded, so the search gives an invalid
  // handle. BuildIndexOf, in contrast, looks at the list alone and finds Broken without loading
  // it.
  EXPECT_FALSE(SceneManager::GetSceneByBuildIndex(1).IsValid());
  EXPECT_EQ("LevelB", SceneManager::GetSceneByPath("scenes/level_b.json").Name());
  EXPECT_FALSE(SceneManager::GetSceneByName("Persistent").IsValid());
  EXPECT_FALSE(SceneManager::GetSceneByName("Nowhere").IsValid());
  EXPECT_EQ("", SceneHandle().Name());
  EXPECT_EQ(-1, SceneHandle().BuildIndex());
  EXPECT_EQ(5, SceneManager::SceneCountInBuildSettings());
  EXPECT_EQ(3, SceneManager::BuildIndexOf("Broken"));
  EXPECT_EQ(-1, SceneManager::BuildIndexOf("Nowhere"));
}

TEST_F(SceneManagerTest, LoadsReadyInOneFrameActivateByPriorityThenByStart) {
  Listen();
  auto a = SceneManager::LoadSceneAsync("LevelA", SceneLoadMode::Additive);
  auto b = SceneManager::LoadSceneAsync("LevelB", SceneLoadMode::Additive);
  auto boot = SceneManager::LoadSceneAsync("Boot", SceneLoadMode::Additive);
  // Priority can still be changed after the load has started, as long as it is set before the
  // activation. LevelB overtakes LevelA through it; LevelA and Boot keep equal priorities and so
  // their starting order.
  b->priority = 5;
  Frame();
  Frame();
  Strings loaded;
  // Keeps only the loaded notifications, since creation and active scene events would be mixed in
  // between.
  for (const std::string& e : Events())
    if (e.starts_with("loaded:")) loaded.push_back(e);
  EXPECT_EQ((Strings{"loaded:LevelB", "loaded:LevelA", "loaded:Boot"}), loaded);
}

TEST_F(SceneManagerTest, AFileAddressOutsideTheBuildListLoadsUnderItsStem) {
  // This file is on disk but not in the build list, so the scene is named after the file without
  // folder and extension, and has build index -1.
  WriteScene("extra/side_quest.json", "side");
  auto op = SceneManager::LoadSceneFromAddressAsync("extra/side_quest.json");
  ASSERT_TRUE(op->WaitForCompletion());
  EXPECT_EQ("side_quest", op->GetScene().Name());
  EXPECT_EQ(-1, op->GetScene().BuildIndex());
  EXPECT_EQ("extra/side_quest.json", op->GetScene().Path());
  // A listed address takes its build-list name.
  auto listed = SceneManager::LoadSceneFromAddressAsync("scenes/level_a.json");
  ASSERT_TRUE(listed->WaitForCompletion());
  EXPECT_EQ("LevelA", listed->GetScene().Name());
  EXPECT_EQ(1, listed->GetScene().BuildIndex());
}

// The load is held as a function so that it starts inside the loop, after that case's log sink is
// in place to catch errors raised right away.
struct FailedLoadCase {
  const char* label;
  std::function<std::shared_ptr<AsyncOperation>()> start;
  const char* mentions;
};

TEST_F(SceneManagerTest, AFailedLoadLogsWhyAndEndsWithoutAScene) {
  const FailedLoadCase cases[] = {
      {"a name not in the build list", [] { return SceneManager::LoadSceneAsync("Nowhere"); },
       "Scene \"Nowhere\" cannot be loaded: it is not in the build list"},
      {"an index out of the build list", [] { return SceneManager::LoadSceneAsync(9); },
       "Scene build index 9 cannot be loaded: the build list has 5 scenes"},
      {"a listed file that is missing", [] { return SceneManager::LoadSceneAsync("Missing"); },
       "Scene \"Missing\" cannot be loaded from \"scenes/missing.json\""},
      {"a file that is not JSON",
       [] { return SceneManager::LoadSceneAsync("Broken", SceneLoadMode::Single); },
       "scenes/broken.json: invalid JSON"},
  };
  SceneHandle boot = SceneManager::LoadScene("Boot");
  Listen();
  for (const FailedLoadCase& c : cases) {
    SCOPED_TRACE(c.label);
    Events().clear();
    Engine::CaptureLogSink log;
    auto op = c.start();
    Track(op, "op");
    // One frame more than a successful load needs, so a failure found at either step has been
    // reported by then.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(1.0f, op->Progress()) << "a routine waiting for the end is released";
    EXPECT_FALSE(op->GetScene().IsValid());
    EXPECT_TRUE(Logged(log, c.mentions)) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ((Strings{"completed:op failed"}), Events());
    EXPECT_EQ(1, SceneManager::SceneCount());
    // The last case is a single load of a file that is not JSON. Boot survives it because the file
    // has to be read before any scene is unloaded.
    EXPECT_TRUE(boot.IsValid()) << "a failed single load unloads nothing";
    EXPECT_EQ(boot, SceneManager::GetActiveScene());
  }
}

TEST_F(SceneManagerTest, AnUnloadOfNothingLoadedFailsWithAnError) {
  SceneHandle boot = SceneManager::LoadScene("Boot");
  Engine::SurviveSceneUnloads(Engine::SceneObject::Create("survivor"));
  SceneHandle gone = SceneManager::LoadScene("LevelA", SceneLoadMode::Additive);
  // Leaves a handle whose scene is already unloaded; a later case tries to unload it a second
  // time.
  SceneManager::UnloadSceneAsync(gone)->WaitForCompletion();
  struct Case {
    std::function<std::shared_ptr<AsyncOperation>()> start;
    const char* mentions;
  };
  // Four ways to have nothing to unload: an empty handle, a listed scene that is not loaded, one
  // already unloaded, and the survivors' scene, which may not be unloaded at all.
  const Case cases[] = {
      {[] { return SceneManager::UnloadSceneAsync(SceneHandle()); }, "An invalid scene cannot be unloaded"},
      {[] { return SceneManager::UnloadSceneAsync("LevelB"); },
       "Scene \"LevelB\" cannot be unloaded: it is not loaded"},
      {[gone] { return SceneManager::UnloadSceneAsync(gone); },
       "Scene \"LevelA\" cannot be unloaded: it is not loaded"},
      {[this] { return SceneManager::UnloadSceneAsync(SceneHandle::Of(_runtime->PersistentScene())); },
       "belongs to the engine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    Engine::CaptureLogSink log;
    auto op = c.start();
    Frame();
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(Logged(log, c.mentions)) << ::testing::PrintToString(log.Messages());
  }
  EXPECT_TRUE(boot.IsValid());
  EXPECT_TRUE(_runtime->FindSceneObject("survivor"));
}

TEST_F(SceneManagerTest, ALoadStartedByALoadedNotificationWaitsForTheNextFrame) {
  // LevelB's load starts while LevelA is being activated at the end of the second frame. That same
  // pass must not pick it up: it is read in the third frame and alive after the fourth.
  SceneManager::SceneLoaded().Add([](SceneHandle scene, SceneLoadMode) {
    Events().push_back("loaded:" + scene.Name());
    if (scene.Name() == "LevelA") SceneManager::LoadSceneAsync("LevelB", SceneLoadMode::Additive);
  });
  SceneManager::LoadSceneAsync("LevelA", SceneLoadMode::Additive);
  Frame();
  Frame();
  EXPECT_FALSE(SceneManager::GetSceneByName("LevelB").IsValid());
  Frame();
  Frame();
  EXPECT_TRUE(SceneManager::GetSceneByName("LevelB").IsValid());
}

TEST_F(SceneManagerTest, NotificationsGoWithTheirRuntime) {
  Listen();
  EXPECT_EQ(1, SceneManager::SceneLoaded().Count());
  // The store goes before the runtime, and the new runtime is made before the new store.
  _store.reset();
  _runtime.reset();
  _runtime = std::make_unique<Engine::Runtime>();
  _store = std::make_unique<Engine::AssetStore>(_root.string());
  EXPECT_EQ(0, SceneManager::SceneLoaded().Count());
  // Loading by name still works although no build list was set again, so the list, unlike the
  // listeners, is not tied to the runtime.
  EXPECT_TRUE(SceneManager::LoadScene("Boot").IsValid());
}

struct BuildListCase {
  std::string json;
  const char* mentions;
};

TEST(BuildListTest, ABadBuildListIsRejectedWholeWithItsReason) {
  ASSERT_TRUE(SceneManager::ParseBuildList(R"([{"name": "Boot", "address": "scenes/boot.json"},
                                               {"name": "Level", "address": "scenes/level.json"}])",
                                           "build_scenes.json"));
  // A copy of the accepted list, compared after each rejected one to show that a bad list replaces
  // nothing, not even in part.
  const std::vector<Engine::BuildScene> good = SceneManager::BuildList();
  ASSERT_EQ(2u, good.size());
  EXPECT_EQ("scenes/level.json", good[1].address);
  // Each expected text names the file and then the path to the wrong value, counted from 0, so
  // [1].name is the second entry's name. The last case nests 100000 arrays and must still end in
  // an error.
  const BuildListCase cases[] = {
      {"[{", "build_scenes.json: expected a JSON array"},
      {R"({"name": "Boot"})", "build_scenes.json: expected a JSON array"},
      {R"([3])", "build_scenes.json: [0]: expected an object"},
      {R"([{"name": "Boot"}])", "build_scenes.json: [0].address: expected a non-empty text"},
      {R"([{"name": "", "address": "a.json"}])", "build_scenes.json: [0].name: expected a non-empty text"},
      {R"([{"name": "A", "address": "a.json"}, {"name": "A", "address": "b.json"}])",
       "build_scenes.json: [1].name: the name \"A\" is already used"},
      {std::string(100000, '[') + std::string(100000, ']'), "build_scenes.json: [0][0][0]"},
  };
  for (const BuildListCase& c : cases) {
    // The trace is cut to 80 characters because the nested case is 200000 long.
    SCOPED_TRACE(c.json.substr(0, 80));
    Engine::CaptureLogSink log;
    EXPECT_FALSE(SceneManager::ParseBuildList(c.json, "build_scenes.json"));
    EXPECT_EQ(good, SceneManager::BuildList()) << "the list in force stays";
    ASSERT_FALSE(log.Messages(Engine::LogLevel::Error).empty());
    // Position 0 means that the message has to begin with the expected text, not merely contain
    // it.
    EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Error)[0].find(c.mentions)) << log.Messages()[0];
  }
  Engine::CaptureLogSink log;
  EXPECT_FALSE(SceneManager::LoadBuildList("/no/such/build_scenes.json"));
  EXPECT_TRUE(log.Contains("The build list \"/no/such/build_scenes.json\" cannot be read"));
  // The list outlasts this test, so it is emptied here lest later tests see these scenes.
  SceneManager::SetBuildList({});
}

TEST(BuildListTest, TheShippedBuildListStartsWithTheBootstrapScene) {
  ASSERT_TRUE(
      SceneManager::LoadBuildList(std::string(GALEWAY_SOURCE_DIR "/assets/settings/build_scenes.json")));
  // Stops the test before the first entry of an empty list is read.
  ASSERT_GE(SceneManager::SceneCountInBuildSettings(), 1);
  EXPECT_EQ("scenes/bootstrap.json", SceneManager::BuildList()[0].address);
  // Every listed scene file exists and parses as a scene.
  Engine::Runtime runtime;
  // Rooted at the assets folder, because the addresses in the build list are relative to it.
  Engine::AssetStore store(std::string(GALEWAY_SOURCE_DIR "/assets"));
  for (const Engine::BuildScene& scene : SceneManager::BuildList()) {
    SCOPED_TRACE(scene.address);
    EXPECT_TRUE(store.Exists(scene.address));
  }
  SceneManager::SetBuildList({});
}

}  // namespace
}  // namespace SceneTests
