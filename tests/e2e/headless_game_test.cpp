// The whole game, headless: bootstrap, splash, a level loaded and raced by the bot to its end, the
// next level, and the progress file the run leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "galeway_run.h"
#include "platform/storage/directory_lock.h"

namespace GalewayApp::Testing {
namespace {

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++count;
  return count;
}

// The scene of the level played after a record, as the game manager chooses it: the next level
// after a win, the same one after a loss.
const char* kScenes[] = {"Level01Meadow", "Level02Dunes", "Level03Glacier"};

TEST(HeadlessGame, PlaysTwoLevelsFromTheSplashAndSavesTheProgress) {
  GalewayRunner runner("two_levels");
  const GalewayRun run = runner.Run({"--autoplay", "--seed", "3", "--levels", "2", "--max-frames", "30000"});
  ASSERT_EQ(0, run.exitCode) << run.log;
  EXPECT_EQ(0, Count(run.log, "[error]")) << run.log;

  const std::vector<long> steps =
      FindInOrder(run.log, {"Scene Loaded: Bootstrap", "Splash screen completed.",
                            "Loading scene Level01Meadow", "Scene Loaded: Level01Meadow", "Sections loaded",
                            "Autoplay: the level has ended", "Unloading current level scene Level01Meadow",
                            "Sections loaded", "2 levels ended; quitting."});
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_GE(steps[i], 0) << "step " << i << " missing:\n" << run.log;

  // Levels unload their own sections, decor and crown with their scene: no fault for the pools to report.
  EXPECT_EQ(0, Count(run.log, "Missing object in pool")) << run.log;

  ASSERT_EQ(2u, run.records.size()) << run.reportText;
  EXPECT_EQ(2, Count(run.reportText, "\n"));  // one line per record
  // The console says what happened, one line per level, after the run.
  for (const LevelRecord& record : run.records) {
    const std::string line = "level " + std::to_string(record.level) + " (" + record.scene +
                             "): " + record.outcome + ", rank " + std::to_string(record.rank) +
                             " of 8, time ";
    EXPECT_NE(std::string::npos, run.log.find(line, run.log.find("2 levels ended; quitting.")))
        << line << "\n"
        << run.log;
  }
  int levelIndex = 0;
  int levelsCompleted = 0;
  int attempt = 0;
  for (const LevelRecord& record : run.records) {
    SCOPED_TRACE(record.scene + " " + record.outcome);
    EXPECT_EQ(kScenes[levelIndex], record.scene);
    EXPECT_EQ(levelsCompleted + 1, record.level);
    EXPECT_GT(record.levelTime, 5.0f);
    EXPECT_EQ(0, record.trace.racersOutside) << "the fences keep every racer on the course";
    EXPECT_GE(record.coins, 0);
    ASSERT_EQ(8u, record.standings.size());  // the player and the default seven AI racers
    int players = 0;
    for (std::size_t i = 0; i < record.standings.size(); ++i) {
      const StandingRecord& standing = record.standings[i];
      if (standing.name == "You") {
        ++players;
        EXPECT_EQ(static_cast<int>(i) + 1, record.rank);
      }
      EXPECT_FALSE(standing.name.empty());
      if (i > 0) {
        EXPECT_GE(record.standings[i - 1].progress, standing.progress);
      }
      // Points are awarded on a win only: 20 per place from the last, plus 10 to 31 percent.
      if (record.outcome == "won") {
        const float base = static_cast<float>((record.standings.size() - i) * 20);
        EXPECT_GE(standing.points, static_cast<int>(std::lround(base * 1.1f)));
        EXPECT_LE(standing.points, static_cast<int>(std::lround(base * 1.31f)));
      } else {
        EXPECT_EQ(0, standing.points);
      }
    }
    EXPECT_EQ(1, players);
    const StandingRecord& player = record.standings[static_cast<std::size_t>(record.rank - 1)];
    ++attempt;
    if (record.outcome == "won") {
      EXPECT_EQ(1, record.rank);
      EXPECT_TRUE(player.completed);
      EXPECT_FLOAT_EQ(record.levelTime, player.completionTime);
      ++levelsCompleted;
      attempt = 0;
      levelIndex = (levelIndex + 1) % 3;
    } else if (record.outcome == "crashed") {
      EXPECT_TRUE(player.failed);
      EXPECT_FALSE(player.completed);
    } else {
      ASSERT_EQ("lost", record.outcome);
      EXPECT_GT(record.rank, 1);
      EXPECT_TRUE(player.completed);
    }
  }

  // The quit wrote the record as the levels left it.
  ASSERT_TRUE(run.progress) << "no readable progress.sav in " << runner.Directory();
  EXPECT_EQ(levelsCompleted, run.progress->levelsCompleted);
  EXPECT_EQ(attempt, run.progress->currentAttempt);
  EXPECT_GT(run.progress->playTime, run.records[0].levelTime + run.records[1].levelTime);
}

TEST(HeadlessGame, ALaterRunContinuesFromTheSavedProgress) {
  GalewayRunner runner("continue");
  const GalewayRun first =
      runner.Run({"--autoplay", "--seed", "5", "--levels", "1", "--max-frames", "20000"});
  ASSERT_EQ(0, first.exitCode) << first.log;
  ASSERT_EQ(1u, first.records.size());
  ASSERT_TRUE(first.progress);

  const GalewayRun second =
      runner.Run({"--autoplay", "--seed", "5", "--levels", "1", "--max-frames", "20000"});
  ASSERT_EQ(0, second.exitCode) << second.log;
  ASSERT_EQ(1u, second.records.size());
  const int completed = first.progress->levelsCompleted;
  EXPECT_EQ(completed + 1, second.records[0].level);
  EXPECT_EQ(kScenes[completed % 3], second.records[0].scene);
  ASSERT_TRUE(second.progress);
  EXPECT_EQ(completed + (second.records[0].outcome == "won" ? 1 : 0), second.progress->levelsCompleted);
  EXPECT_GT(second.progress->playTime, first.progress->playTime);
}

TEST(HeadlessGame, ASecondRunOnTheSameDataDirectoryIsRefused) {
  GalewayRunner runner("locked");
  Engine::FileStorage::DirectoryLock otherRun;
  std::string error;
  ASSERT_EQ(Engine::FileStorage::DirectoryLock::Result::Locked,
            otherRun.Acquire(runner.Directory().string(), "galeway.lock", error))
      << error;
  const GalewayRun run = runner.Run({"--frames", "5"});
  EXPECT_EQ(2, run.exitCode) << run.log;
  EXPECT_EQ(1, Count(run.log, "\n")) << run.log;
  EXPECT_NE(std::string::npos, run.log.find("another galeway is running")) << run.log;
  EXPECT_FALSE(run.progress);
}

// Data directories so deep that "progress.sav" still fits in a path but a longer name beside it does
// not: the save's temporary file, or the name an unreadable file would be moved to.
TEST(HeadlessGame, AQuitSaveThatFailsOrMustNotHappenEndsTheRunWithAFailureSayingSo) {
  struct Case {
    std::size_t depth;
    const char* stored;  // bytes at progress.sav before the run; null for none
    const char* error;
  };
  const Case cases[] = {
      {4078, nullptr, "[error] Could not create a file in"},
      // The temporary file would fit here, so only the refusal keeps the unreadable bytes.
      {4060, "damaged bytes of an older progress file", "could not be moved aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    GalewayRunner runner("unsaved");
    std::filesystem::path deep = runner.Directory();
    while (deep.string().size() < c.depth)
      deep /= std::string(std::min<std::size_t>(200, c.depth - deep.string().size() - 1), 'd');
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    if (c.stored) std::ofstream(deep / "progress.sav") << c.stored;
    const GalewayRun run = runner.Run({"--frames", "5"}, deep.string());
    EXPECT_EQ(1, run.exitCode) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(c.error)) << run.log;
    EXPECT_EQ(1, Count(run.log, "progress was not saved")) << run.log;
    if (c.stored) {
      std::ifstream in(deep / "progress.sav");
      EXPECT_EQ(c.stored, std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
}

TEST(HeadlessGameDeterminism, OneSeedWritesTheSameReportByteForByte) {
  GalewayRunner first("same_seed_a");
  GalewayRunner second("same_seed_b");
  const std::vector<std::string> args = {"--autoplay", "--seed",       "11",   "--levels",
                                         "2",          "--max-frames", "30000"};
  const GalewayRun a = first.Run(args);
  const GalewayRun b = second.Run(args);
  ASSERT_EQ(0, a.exitCode) << a.log;
  ASSERT_EQ(0, b.exitCode) << b.log;
  ASSERT_EQ(2u, a.records.size());
  EXPECT_EQ(a.reportText, b.reportText);
}

// The committed report is the race every build must produce: the sanitizer build and the optimized
// build both check it, so a difference between builds fails one of them.
TEST(HeadlessGameDeterminism, AFixedSeedRacesTheCommittedRaceInEveryBuild) {
  GalewayRunner runner("golden");
  const GalewayRun run = runner.Run({"--autoplay", "--seed", "7", "--levels", "2", "--max-frames", "40000"});
  ASSERT_EQ(0, run.exitCode) << run.log;
  std::ifstream in(std::string(GALEWAY_SOURCE_DIR "/tests/e2e/golden/seed7_two_levels.jsonl"),
                   std::ios::binary);
  ASSERT_TRUE(in) << "the committed report is missing";
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(golden, run.reportText)
      << "The race differs from the committed one. If the game changed on purpose, "
         "run scripts/update-golden-report and commit the new report.";
}

TEST(HeadlessGameDeterminism, AnotherSeedRacesDifferently) {
  GalewayRunner first("seed_a");
  GalewayRunner second("seed_b");
  const GalewayRun a = first.Run({"--autoplay", "--seed", "11", "--levels", "1", "--max-frames", "20000"});
  const GalewayRun b = second.Run({"--autoplay", "--seed", "12", "--levels", "1", "--max-frames", "20000"});
  ASSERT_EQ(0, a.exitCode) << a.log;
  ASSERT_EQ(0, b.exitCode) << b.log;
  ASSERT_EQ(1u, a.records.size());
  ASSERT_EQ(1u, b.records.size());
  EXPECT_NE(a.reportText, b.reportText);
}

}  // namespace
}  // namespace GalewayApp::Testing
