// The services in a real headless run: the analytics events it leaves, the interstitial after the
// third won level, no identifier of the build in its log, and an events file that survives a kill.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "galeway_run.h"
#include "platform/services/events_file.h"
#include "platform/settings/build_settings.h"

extern char** environ;

namespace GalewayApp::Testing {
namespace {

struct Expected {
  std::string name;
  std::int64_t level = 0;
  std::int64_t attempt = 0;
};

std::int64_t FieldOf(const Engine::AnalyticsEvent& event, const std::string& name) {
  for (const auto& [field, value] : event.fields)
    if (field == name) return value;
  return -1;
}

class ServicesRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runner = new GalewayRunner("services_run");
    // Seed 7 loses two of its first five levels and wins the other three, so the interstitial is due
    // when the sixth is asked for; that level must still start under the ad's screen.
    run =
        new GalewayRun(runner->Run({"--autoplay", "--seed", "7", "--levels", "6", "--max-frames", "80000"}));
  }
  static void TearDownTestSuite() {
    delete run;
    delete runner;
  }
  static GalewayRunner* runner;
  static GalewayRun* run;
};
GalewayRunner* ServicesRun::runner = nullptr;
GalewayRun* ServicesRun::run = nullptr;

TEST_F(ServicesRun, TheEventsFileHoldsThePlayAndEveryLevelWithItsNumberAndAttempt) {
  ASSERT_EQ(0, run->exitCode) << run->log;
  ASSERT_EQ(6u, run->records.size());
  std::vector<Expected> expected = {{"analytics_initialize"}, {"game_start"}};
  int completed = 0;
  int attempt = 0;
  for (const LevelRecord& record : run->records) {
    ++attempt;
    expected.push_back({"level_start", completed + 1, attempt});
    // The numbers are read at the event, before the win is counted.
    expected.push_back({record.outcome == "won" ? "level_complete" : "level_fail", completed + 1, attempt});
    if (record.outcome == "won") {
      ++completed;
      attempt = 0;
    }
  }
  expected.push_back({"game_end"});

  int skipped = -1;
  const std::vector<Engine::AnalyticsEvent> events =
      Engine::EventsFile::Read((runner->Directory() / Engine::kAnalyticsEventsFileName).string(), &skipped);
  EXPECT_EQ(0, skipped);
  ASSERT_EQ(expected.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i) + " " + expected[i].name);
    EXPECT_EQ(expected[i].name, events[i].name);
    if (expected[i].level > 0) {
      EXPECT_EQ(expected[i].level, FieldOf(events[i], "level"));
      EXPECT_EQ(expected[i].attempt, FieldOf(events[i], "attempt"));
    } else {
      EXPECT_TRUE(events[i].fields.empty());
    }
    if (i > 0) {
      EXPECT_GE(events[i].stamp, events[i - 1].stamp);
    }
  }
}

TEST_F(ServicesRun, AnInterstitialFollowsTheThirdWonLevelOnly) {
  ASSERT_EQ(0, run->exitCode) << run->log;
  int won = 0;
  std::size_t third = 0;
  for (const LevelRecord& record : run->records) {
    if (record.outcome == "won") ++won;
    if (won == 3) break;
    ++third;
  }
  ASSERT_EQ(3, won) << "the seed no longer wins three levels first";
  EXPECT_EQ(1, Occurrences(run->log, "Ad mediation: interstitial shown."));
  // After the third level's end, before the next level's.
  std::size_t at = 0;
  for (std::size_t i = 0; i <= third; ++i) at = run->log.find("Autoplay: the level has ended", at + 1);
  const std::size_t shown = run->log.find("Ad mediation: interstitial shown.");
  EXPECT_GT(shown, at);
  EXPECT_LT(shown, run->log.find("Autoplay: the level has ended", at + 1));
  EXPECT_GT(Occurrences(run->log, "Ad mediation: interstitial closed."), 0);
}

TEST_F(ServicesRun, NoKeyTokenOrAdUnitIdIsInAnyLogLine) {
  auto settings =
      Engine::BuildSettings::LoadFile(std::string(GALEWAY_SOURCE_DIR "/assets/settings/build_settings.json"));
  ASSERT_TRUE(settings);
  const std::string secrets[] = {settings->AdSdkKey(), settings->InterstitialAdUnitId(),
                                 settings->RewardedAdUnitId(), settings->AttributionAndroidToken(),
                                 settings->AttributionIosToken()};
  EXPECT_GT(Occurrences(run->log, "\n"), 100);
  for (const std::string& secret : secrets) {
    ASSERT_GE(secret.size(), 8u);
    EXPECT_EQ(std::string::npos, run->log.find(secret));
  }
}

TEST(ServicesKill, WhatWasFlushedSurvivesAKillAsWholeLines) {
  GalewayRunner runner("services_kill");
  const std::string events = (runner.Directory() / Engine::kAnalyticsEventsFileName).string();
  const std::string assets = GALEWAY_SOURCE_DIR "/assets";
  const std::string data = runner.Directory().string();
  std::vector<std::string> args = {
      GALEWAY_EXECUTABLE, "--headless", "--autoplay",   "--assets", assets, "--data-dir", data,
      "--seed",           "3",          "--max-frames", "200000"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(0, posix_spawn(&child, GALEWAY_EXECUTABLE, &actions, nullptr, argv.data(), environ));
  posix_spawn_file_actions_destroy(&actions);

  // Two level ends flushed: the start, two levels and whatever came after.
  std::vector<Engine::AnalyticsEvent> before;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (std::chrono::steady_clock::now() < deadline) {
    before = Engine::EventsFile::Read(events);
    if (before.size() >= 6) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(before.size(), 6u);

  int skipped = -1;
  std::vector<Engine::AnalyticsEvent> after = Engine::EventsFile::Read(events, &skipped);
  EXPECT_LE(skipped, 1);
  ASSERT_GE(after.size(), before.size());
  EXPECT_EQ("game_start", after[1].name);
  EXPECT_NE("game_end", after.back().name);

  // A kill in the middle of a write tears the last line; the next run goes on from whole lines.
  std::ofstream(events, std::ios::binary | std::ios::app) << "{\"name\":\"level_comp";
  Engine::EventsFile::Read(events, &skipped);
  EXPECT_EQ(skipped, 1);
  const GalewayRun next = runner.Run({"--autoplay", "--seed", "3", "--levels", "1", "--max-frames", "30000"});
  ASSERT_EQ(0, next.exitCode) << next.log;
  std::vector<Engine::AnalyticsEvent> resumed = Engine::EventsFile::Read(events, &skipped);
  EXPECT_EQ(0, skipped);
  ASSERT_EQ(after.size() + 5, resumed.size());  // initialize, start, a level's two, end
  EXPECT_EQ("analytics_initialize", resumed[after.size()].name);
  EXPECT_EQ("game_end", resumed.back().name);
}

}  // namespace
}  // namespace GalewayApp::Testing
