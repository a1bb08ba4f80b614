/*
 * Checks how GameSession counts ended levels, asks the runtime to quit at a limit, writes the
 * report file and runs startup hooks. It is used through static calls, so its state outlives a
 * single test; Begin sets the options and restarts the level count. Small behaviours stand in for
 * the game: one ends levels from inside a frame, the other counts quit notices. The runtime has to
 * exist before scene objects are created, and Begin has to come before the levels or report
 * records it governs.
 */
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
#include "support/temp_dir.h"

namespace GalewayApp {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Binary mode keeps line breaks exactly as written, so the expected texts can be compared byte for
// byte. A file that cannot be opened yields an empty string.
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
  // With 1 a level ends in each frame, with 2 in frames 2, 4 and 6. It must not be 0, because the
  // frame count is divided by it.
  int endEveryFrames = 1;
  int frames = 0;
  bool quitSeenInFrame = false;
  void OnFrame() override {
    if (++frames % endEveryFrames == 0) GameSession::LevelEnded();
  }
  // Once true it stays true, so the test can read it after the loop has finished.
  void OnAfterFrame() override { quitSeenInFrame = quitSeenInFrame || Runtime::Current().IsQuitRequested(); }
};

class GameSessionTest : public ::testing::Test {
 protected:
  // Starts an empty session so that a level limit or report path from one test does not reach the
  // next.
  void TearDown() override { GameSession::Begin({}); }
  GalewayTesting::TempDir _tmp{"session"};
  fs::path _dir = _tmp.Root();
};

TEST_F(GameSessionTest, TheLevelLimitQuitsAtTheEndOfTheFrameThatReachedIt) {
  struct Case {
    int limit;
    int framesRun;  // frames until quit; 0: never quits within the run
  };
  // One level ends per frame, so a limit of 3 is reached in frame 3 and the loop stops with frames
  // at 3. A limit of 0 means no limit.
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
    // The cap of ten frames is what ends the run in the case without a limit.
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
  // LevelEnded returns the count including the level just reported.
  EXPECT_EQ(1, GameSession::LevelEnded());
  EXPECT_EQ(2, GameSession::LevelEnded());
  EXPECT_EQ(3, GameSession::LevelEnded());
  // The levels were reported between frames, so it takes this frame to carry out the quit. Levels
  // 2 and 3 are both at or past the limit, yet the notice comes once.
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(runtime.IsQuitRequested());
  EXPECT_EQ(1, watcher->quits);

  // A new session starts counting again.
  GameSession::Begin(options);
  EXPECT_EQ(0, GameSession::LevelsEnded());
}

TEST_F(GameSessionTest, TheReportGrowsByOneLinePerRecordReplacingAnOldReportWhole) {
  fs::path report = _dir / "report.json";
  { std::ofstream(report) << "an old report that is longer than the new one\n"; }
  // A hard link is a second name for the same file data. Emptying the report in place would change
  // what the link shows; putting a new file under the old name does not.
  fs::create_hard_link(report, _dir / "old_link");
  SessionOptions options;
  options.reportPath = report.string();
  GameSession::Begin(options);
  ASSERT_TRUE(GameSession::OpenReport());
  EXPECT_EQ("", ReadFile(report));
  // A record must fill exactly one line, so its line breaks become spaces. The three spaces before
  // "level" are one from the break and two from the indentation.
  ASSERT_TRUE(GameSession::AddReportRecord("{\n  \"level\": 1\n}"));
  EXPECT_EQ("{   \"level\": 1 }\n", ReadFile(report));
  ASSERT_TRUE(GameSession::AddReportRecord("{\"level\": 2}"));
  EXPECT_EQ("{   \"level\": 1 }\n{\"level\": 2}\n", ReadFile(report));
  // The old file was replaced, not emptied in place: another name for it still has its text.
  EXPECT_EQ("an old report that is longer than the new one\n", ReadFile(_dir / "old_link"));
  // Only the report and the link may be there; a temporary file left behind would make it three.
  EXPECT_EQ(2, std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
}

TEST_F(GameSessionTest, WithoutAReportPathNothingIsWrittenAndAnUnwritableOneIsAnErrorWithItsReason) {
  GameSession::Begin({});
  EXPECT_TRUE(GameSession::OpenReport());
  // With no path set, both calls succeed and do nothing, so callers need not ask whether a report
  // is wanted.
  EXPECT_TRUE(GameSession::AddReportRecord("{}"));
  EXPECT_TRUE(fs::is_empty(_dir));

  SessionOptions options;
  options.reportPath = (_dir / "missing" / "report.json").string();
  GameSession::Begin(options);
  CaptureLogSink log;
  EXPECT_FALSE(GameSession::OpenReport());
  EXPECT_FALSE(GameSession::AddReportRecord("{}"));
  const std::vector<std::string> errors = log.Messages(LogLevel::Error);
  // One error for each of the two failed calls.
  ASSERT_EQ(2u, errors.size());
  const std::string& message = errors[0];
  EXPECT_NE(std::string::npos, message.find(options.reportPath)) << message;
  EXPECT_NE(std::string::npos, message.find("No such file or directory")) << message;
}

TEST_F(GameSessionTest, StartupHooksRunInOrderAndMayAddHooks) {
  // The hooks capture this string by reference, so they have to run before it goes out of scope.
  std::string calls;
  GameSession::AddStartupHook([&] {
    calls += "a";
    // Added while the hooks are already running: it has to go behind b, which was registered
    // earlier, and still run in the same pass.
    GameSession::AddStartupHook([&] { calls += "c"; });
  });
  GameSession::AddStartupHook([&] { calls += "b"; });
  GameSession::RunStartupHooks();
  EXPECT_EQ("abc", calls);
}

}  // namespace
}  // namespace GalewayApp
