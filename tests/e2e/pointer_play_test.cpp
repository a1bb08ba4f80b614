// The whole game played through pointers: the bot's finger on the player's controls and on the
// views' continue buttons, recorded, and the recording played back without the bot.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "galeway_run.h"

namespace GalewayApp::Testing {
namespace {

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++count;
  return count;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PointerPlay, TheBotPlaysThreeLevelsThroughPointersAndItsRecordingReplaysTheSameReport) {
  GalewayRunner recorder("pointer_record");
  const std::string replay = (recorder.Directory() / "run.replay").string();
  const GalewayRun played = recorder.Run(
      {"--autoplay", "--seed", "7", "--levels", "3", "--max-frames", "40000", "--record", replay});
  ASSERT_EQ(0, played.exitCode) << played.log;
  ASSERT_EQ(3u, played.records.size()) << played.reportText;
  int won = 0;
  for (const LevelRecord& record : played.records) won += record.outcome == "won" ? 1 : 0;
  ASSERT_GT(won, 0) << played.reportText;
  ASSERT_LT(won, 3) << "the fixed seed loses a level too:\n" << played.reportText;
  // Every level is started by a press on the player's controls and left through a view's button;
  // the run quits as the last level ends, before its button.
  EXPECT_EQ(3, Count(played.log, "Pointer Down: Drag Area")) << played.log;
  // The second level's racer steers with the joystick, the first's by dragging.
  ASSERT_EQ("Level02Dunes", played.records.back().scene);
  EXPECT_EQ(1, Count(played.log, "Joystick down")) << played.log;
  const int winClicks = Count(played.log, "Clicked: WinNextButton");
  const int failClicks = Count(played.log, "Clicked: FailNextButton");
  EXPECT_EQ(2, winClicks + failClicks) << played.log;
  EXPECT_EQ(won - (played.records.back().outcome == "won" ? 1 : 0), winClicks) << played.log;

  GalewayRunner replayer("pointer_replay");
  const GalewayRun replayed = replayer.Run({"--replay", replay, "--max-frames", "40000"});
  ASSERT_EQ(0, replayed.exitCode) << replayed.log;
  EXPECT_EQ(0, Count(replayed.log, "Autoplay:")) << "no bot plays a replay";
  EXPECT_EQ(played.reportText, replayed.reportText);
  EXPECT_FALSE(replayed.progress) << "a replay leaves the data directory it plays on as it found it";
  EXPECT_EQ(winClicks, Count(replayed.log, "Clicked: WinNextButton"));
}

// The file with its end line made anew for what it now holds, as a writer of it would have.
std::string Reseal(const std::string& text) {
  const std::string body = text.substr(0, text.rfind("end "));
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  const std::string end = text.substr(text.rfind("end "));
  const std::string frames = end.substr(4, end.find(' ', 4) - 4);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return body + "end " + frames + " " + hex + "\n";
}

struct RefusedReplay {
  const char* name;
  std::string (*make)(const std::string& recorded);
  const char* message;
};

TEST(PointerPlay, ADamagedReplayOrOneFromAnotherVersionIsRefusedWithExitCode2) {
  GalewayRunner recorder("pointer_refused_source");
  const std::string path = (recorder.Directory() / "short.replay").string();
  ASSERT_EQ(0, recorder.Run({"--autoplay", "--frames", "30", "--record", path}).exitCode);
  const std::string recorded = FileText(path);
  ASSERT_FALSE(recorded.empty());
  const RefusedReplay cases[] = {
      {"truncated", [](const std::string& r) { return r.substr(0, r.size() / 2); }, "truncated"},
      {"not a replay", [](const std::string&) { return std::string("hello\n"); }, "not a galeway replay"},
      {"another version",
       [](const std::string& r) {
         const std::size_t at = r.find("game ") + 5;
         return Reseal(r.substr(0, at) + "0.0.0-other" + r.substr(r.find('\n', at)));
       },
       "it was recorded by galeway 0.0.0-other"},
      {"a changed byte",
       [](const std::string& r) { return std::string(r).replace(r.find("seed 0"), 6, "seed 1"); },
       "checksum"},
  };
  for (const RefusedReplay& c : cases) {
    SCOPED_TRACE(c.name);
    GalewayRunner runner(std::string("pointer_refused_") + c.name[0]);
    const std::string damaged = (runner.Directory() / "damaged.replay").string();
    std::ofstream(damaged, std::ios::binary) << c.make(recorded);
    const GalewayRun run = runner.Run({"--replay", damaged});
    EXPECT_EQ(2, run.exitCode) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("galeway: cannot replay \"" + damaged + "\"")) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(c.message)) << run.log;
    EXPECT_FALSE(run.progress) << "a refused replay plays nothing and saves nothing";
  }
}

TEST(PointerPlay, AReplayWhoseRunStartsAnotherLevelIsStoppedWithExitCode2AndKeepsTheProgress) {
  GalewayRunner recorder("pointer_stray");
  const std::string path = (recorder.Directory() / "run.replay").string();
  const GalewayRun played =
      recorder.Run({"--autoplay", "--seed", "7", "--levels", "2", "--max-frames", "30000", "--record", path});
  ASSERT_EQ(0, played.exitCode) << played.log;
  ASSERT_TRUE(played.progress);
  ASSERT_EQ(1, played.progress->levelsCompleted) << "the fixed seed wins once in two levels";
  // On the recorder's own data directory the game now starts at the second level, not the first.
  GalewayRunner replayer("pointer_stray_replay");
  const GalewayRun replayed = replayer.Run({"--replay", path}, recorder.Directory().string());
  EXPECT_EQ(2, replayed.exitCode) << replayed.log;
  EXPECT_NE(std::string::npos, replayed.log.find("galeway: the run strayed from the replay")) << replayed.log;
  EXPECT_NE(std::string::npos, replayed.log.find("this run started level \"Level02Dunes\"")) << replayed.log;
  EXPECT_TRUE(replayed.records.empty()) << "no level of a strayed replay is reported";
  // What the recorder's directory holds now, read back by a run of one frame.
  const GalewayRun after = recorder.Run({"--frames", "1"});
  ASSERT_TRUE(after.progress) << after.log;
  EXPECT_EQ(1, after.progress->levelsCompleted);
}

}  // namespace
}  // namespace GalewayApp::Testing
