// When the store review is asked for, what each outcome logs, and what is saved.

#include "services/review_controller.h"

#include <string>
#include <vector>

#include "platform/log/log_sinks.h"
#include "services_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

// Plays level events through the game data hub and watches the log, the save data and the number
// of save requests.
class ReviewControllerTest : public ServicesFixture {
 protected:
  // The outcome picks how the local review service answers. The log is cleared after the first
  // frame so that startup lines do not mix with those of the test.
  void StartReview(const std::string& outcome = "success") {
    Start({{"serviceLatency", "0.2"}, {"adShowSeconds", "0.5"}, {"reviewOutcome", outcome}});
    review = Add<ReviewController>("Store Review");
    GameData::instance->onSaveRequested.Add([this] { ++saves; });
    Frames(1);
    log.Clear();
  }

  // Sets the lowest values that still qualify, the second attempt and exactly 120 s. It needs
  // StartReview first, since Start replaces the save data.
  void Qualify() {
    Save().currentAttempt = 2;
    Save().playTime = 120.0f;
  }

  // The review controller's lines, in order.
  std::vector<std::string> ReviewLines() const {
    std::vector<std::string> lines;
    // The search is case-sensitive and takes any line containing "review", whoever logged it.
    for (const auto& line : log.Lines())
      if (line.message.find("review") != std::string::npos) lines.push_back(line.message);
    return lines;
  }

  Engine::CaptureLogSink log;
  ReviewController* review = nullptr;
  int saves = 0;
};

TEST_F(ReviewControllerTest, ALevelQualifiesFromTheSecondAttemptAfterTwoMinutesUntilAReviewWasLaunched) {
  struct Case {
    const char* name;
    int attempt;
    float playTime;
    bool reviewFlowCompleted;
    bool qualifies;
  };
  // Each condition is broken alone: 5000 s do not make up for a first attempt, 119.9 s fall just
  // short while 120 s count, and a completed flow overrides both.
  const Case cases[] = {
      {"first attempt", 1, 5000.0f, false, false},
      {"second attempt, 119.9 s", 2, 119.9f, false, false},
      {"second attempt, 120 s", 2, 120.0f, false, true},
      {"fifth attempt, long play", 5, 900.0f, false, true},
      {"after a launched review", 3, 900.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartReview();
    Save().currentAttempt = c.attempt;
    Save().playTime = c.playTime;
    Save().reviewFlowCompleted = c.reviewFlowCompleted;
    GameData::instance->OnLevelStarted();
    // The decision is made inside the level start call, before a frame has run; the request line
    // is looked for afterwards.
    EXPECT_EQ(c.qualifies, review->shouldShow);
    RunFor(0.5f);
    EXPECT_EQ(c.qualifies, log.Contains("Requesting review info."));
    TearDown();
  }
}

TEST_F(ReviewControllerTest, EachOutcomeLogsItsLinesAndOnlyASuccessfulLaunchIsSaved) {
  struct Case {
    const char* outcome;
    std::vector<std::string> lines;
  };
  // A failed request does not stop the launch. It goes ahead at the end of the level and fails
  // with InvalidRequest, so that case logs two failures.
  const Case cases[] = {
      {"success",
       {"Requesting review info.", "Requesting review info succeeded.", "Launching review flow.",
        "Launching review flow succeeded."}},
      {"requestError",
       {"Requesting review info.", "Requesting review info failed.\r\nRequestFailed",
        "Launching review flow.", "Launching review flow failed.\r\nInvalidRequest"}},
      {"launchError",
       {"Requesting review info.", "Requesting review info succeeded.", "Launching review flow.",
        "Launching review flow failed.\r\nLaunchFailed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    StartReview(c.outcome);
    Qualify();
    GameData::instance->OnLevelStarted();
    // The request takes 0.2 s, so its answer is in before the level ends. The launch then needs
    // the 0.2 s latency plus the 0.5 s the prompt is up, which fits in the 1 s below.
    RunFor(0.5f);
    GameData::instance->OnLevelFailed();
    RunFor(1.0f);
    EXPECT_EQ(c.lines, ReviewLines());
    const bool success = std::string(c.outcome) == "success";
    EXPECT_EQ(success, Save().reviewFlowCompleted);
    EXPECT_EQ(success ? 1 : 0, saves);
    // The review info is let go after the launch whatever its outcome, so the next level has to
    // request a new one.
    EXPECT_EQ(nullptr, review->playReviewInfo);
    // A failure leaves the next qualifying level to try again; a success ends the asking.
    log.Clear();
    GameData::instance->OnLevelStarted();
    EXPECT_EQ(!success, review->shouldShow);
    RunFor(0.5f);
    EXPECT_EQ(!success, log.Contains("Requesting review info."));
    TearDown();
    saves = 0;
  }
}

TEST_F(ReviewControllerTest, ALevelLeftWithoutAnEndLaunchesNothing) {
  StartReview();
  Qualify();
  GameData::instance->OnLevelStarted();
  RunFor(0.5f);
  // The info has arrived and is waiting, so a missing launch below is due to how the level was
  // left and not to a late answer.
  ASSERT_NE(nullptr, review->playReviewInfo);
  GameData::instance->OnRequestNextLevel();
  RunFor(2.0f);
  EXPECT_FALSE(log.Contains("Launching review flow."));
  EXPECT_FALSE(Save().reviewFlowCompleted);
}

TEST_F(ReviewControllerTest, AWonLevelLaunchesTheFlowToo) {
  StartReview();
  Qualify();
  GameData::instance->OnLevelStarted();
  RunFor(0.5f);
  GameData::instance->OnLevelCompleted();
  RunFor(1.0f);
  EXPECT_TRUE(log.Contains("Launching review flow succeeded."));
  EXPECT_TRUE(Save().reviewFlowCompleted);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
