#include "app/session/game_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"

namespace GalewayApp {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class QuitWatcher : public Behaviour {
  ENGINE_OBJECT(QuitWatcher, "Tests.App.QuitWatcher", Behaviour)
 public:
  int quits = 0;
  void OnQuitting() override { ++quits; }
};

// Reports a level end from inside a frame, as the game does.
class LevelEnder : public Behaviour {
  ENGINE_OBJECT(LevelEnder, "Tests.App.LevelEnder", Behaviour)
 public:
  int endEveryFrames = 1;
  int frames = 0;
  bool quitSeenInFrame = false;
  void OnFrame() override {
    if (++frames % endEveryFrames == 0) GameSession::LevelEnded();
  }
  void OnAfterFrame() override { quitSeenInFrame = quitSeenInFrame || Runtime::Current().IsQuitRequested(); }
};

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("galeway_session_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override {
    GameSession::Begin({});
    fs::remove_all(_dir);
  }
  fs::path _dir;
};

TEST_F(GameSessionTest, TheLevelLimitQuitsAtTheEndOfTheFrameThatReachedIt) {
  struct Case {
    int limit;
    int framesRun;  // frames until quit; 0: never quits within the run
  };
  for (Case c : {Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.limit);
    Runtime runtime;
    SessionOptions options;
    options.levelLimit = c.limit;
    GameSession::Begin(options);
    SceneObject* object = SceneObject::Create("game");
    auto* watcher = object->AddComponent<QuitWatcher>();
    auto* ender = object->AddComponent<LevelEnder>();
    int frames = 0;
    while (!runtime.IsQuitRequested() && frames < 10) {
      runtime.RunFrame(1.0f / 60.0f);
      ++frames;
    }
    EXPECT_EQ(c.framesRun == 0 ? 10 : c.framesRun, frames);
    EXPECT_EQ(c.framesRun == 0 ? 0 : 1, watcher->quits);
    // The rest of the frame that ended the level ran before the quit.
    EXPECT_FALSE(ender->quitSeenInFrame);
    EXPECT_EQ(frames, GameSession::LevelsEnded());
  }
}

TEST_F(GameSessionTest, LevelsEndedPastTheLimitQuitOnlyOnce) {
  Runtime runtime;
  SessionOptions options;
  options.levelLimit = 2;
  GameSession::Begin(options);
  auto* watcher = SceneObject::Create("game")->AddComponent<QuitWatcher>();
  EXPECT_EQ(1, GameSession::LevelEnded());
  EXPECT_EQ(2, GameSession::LevelEnded());
  EXPECT_EQ(3, GameSession::LevelEnded());
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(runtime.IsQuitRequested());
  EXPECT_EQ(1, watcher->quits);

  // A new session starts counting again.
  GameSession::Begin(options);
  EXPECT_EQ(0, GameSession::LevelsEnded());
}

TEST_F(GameSessionTest, TheReportIsAValidArrayAfterEveryRecord) {
  fs::path report = _dir / "report.json";
  SessionOptions options;
  options.reportPath = report.string();
  GameSession::Begin(options);
  ASSERT_TRUE(GameSession::WriteReport());
  EXPECT_EQ("[]\n", ReadFile(report));
  ASSERT_TRUE(GameSession::AddReportRecord("{\n  \"level\": 1\n}"));
  EXPECT_EQ("[\n  {\n    \"level\": 1\n  }\n]\n", ReadFile(report));
  ASSERT_TRUE(GameSession::AddReportRecord("{\"level\": 2}"));
  EXPECT_EQ("[\n  {\n    \"level\": 1\n  },\n  {\"level\": 2}\n]\n", ReadFile(report));
  EXPECT_FALSE(fs::exists(report.string() + ".tmp"));
  EXPECT_EQ(2u, GameSession::ReportRecords().size());
}

TEST_F(GameSessionTest, WithoutAReportPathNothingIsWrittenAndAnUnwritableOneIsAnError) {
  GameSession::Begin({});
  EXPECT_TRUE(GameSession::AddReportRecord("{}"));
  EXPECT_TRUE(GameSession::ReportRecords().empty());
  EXPECT_TRUE(fs::is_empty(_dir));

  SessionOptions options;
  options.reportPath = (_dir / "missing" / "report.json").string();
  GameSession::Begin(options);
  CaptureLogSink log;
  EXPECT_FALSE(GameSession::AddReportRecord("{}"));
  ASSERT_EQ(1u, log.Messages(LogLevel::Error).size());
  EXPECT_NE(std::string::npos, log.Messages(LogLevel::Error)[0].find(options.reportPath));
}

TEST_F(GameSessionTest, StartupHooksRunInOrderAndMayAddHooks) {
  std::string calls;
  GameSession::AddStartupHook([&] {
    calls += "a";
    GameSession::AddStartupHook([&] { calls += "c"; });
  });
  GameSession::AddStartupHook([&] { calls += "b"; });
  GameSession::RunStartupHooks();
  EXPECT_EQ("abc", calls);
}

}  // namespace
}  // namespace GalewayApp
