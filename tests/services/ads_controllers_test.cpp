// The ad controllers against the local ad network: retry timings, reloads after an ad closes or
// fails to show, and showing without an ad.

#include <cmath>
#include <string>
#include <vector>

#include "platform/services/device_id.h"
#include "platform/ui_events/event_trigger.h"
#include "services/ad_sdk_controller.h"
#include "services/interstitial_ads_controller.h"
#include "services/rewarded_ads_controller.h"
#include "services_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

using Engine::AdKind;

// Drives the interstitial and rewarded controllers against the local ad network and records each
// load request, failed load, close and failed show with its game time, so tests can measure the
// gaps between them. The controllers are added by StartAds and stay null until it has run. The
// show and failure records cover interstitials alone; tests of the rewarded ad attach handlers of
// their own.
class AdsControllers : public ServicesFixture {
 protected:
  // Fills and show times are set per test; loads answer in the frame after they are asked.
  void StartAds(const std::map<std::string, std::string>& extra = {}) {
    // By default no ad ever fills and no show fails, so a test that wants an ad has to raise
    // adFillRate itself.
    std::map<std::string, std::string> settings = {{"adSdkKey", std::string(86, 'k')},
                                                   {"interstitialAdUnitId", "unit-i"},
                                                   {"rewardedAdUnitId", "unit-r"},
                                                   {"serviceLatency", "0"},
                                                   {"adLoadLatency", "0"},
                                                   {"adFillRate", "0"},
                                                   {"adDisplayFailRate", "0"},
                                                   {"adShowSeconds", "0.5"}};
    // An entry in extra replaces the default of the same name, so {"adFillRate", "1"} turns the 0
    // above into 1.
    for (const auto& [name, value] : extra) settings[name] = value;
    // Start comes before the Add calls because it applies the settings and creates the runtime and
    // scene the controllers are added to.
    Start(settings);
    Add<AdSdkController>("Ad SDK");
    interstitial = Add<InterstitialAdsController>("Interstitial Ads");
    rewarded = Add<RewardedAdsController>("Rewarded Ads");
    // The recorders are attached before the first frame runs, so loads holds the requests from the
    // first one on.
    Local().Ads().onLoadRequested.Add([this](AdKind kind, const std::string& unit) {
      loads.push_back({kind, unit, Engine::Time::GameTime()});
    });
    auto& callbacks = Local().Ads().interstitial;
    callbacks.onLoadFailed.Add(
        [this](const std::string&, const Engine::AdError&) { failedAt.push_back(Engine::Time::GameTime()); });
    callbacks.onHidden.Add(
        [this](const std::string&, const Engine::AdInfo&) { hiddenAt.push_back(Engine::Time::GameTime()); });
    callbacks.onDisplayFailed.Add([this](const std::string&, const Engine::AdError&, const Engine::AdInfo&) {
      displayFailedAt.push_back(Engine::Time::GameTime());
    });
    Frames(1);
  }

  // Counts the requests of one ad kind; each comparison adds 0 or 1. Both controllers write to the
  // same list, so its plain size mixes the two kinds.
  int LoadsOf(AdKind kind) const {
    int count = 0;
    for (const Load& load : loads) count += load.kind == kind;
    return count;
  }

  struct Load {
    AdKind kind;
    std::string unit;
    float time;
  };
  InterstitialAdsController* interstitial = nullptr;
  RewardedAdsController* rewarded = nullptr;
  std::vector<Load> loads;
  std::vector<float> failedAt;
  std::vector<float> hiddenAt;
  std::vector<float> displayFailedAt;
};

// The wait doubles with each failure in a row and stops growing at 64 s: 2, 4, 8, 16, 32, 64, 64
// and so on. Each case lets the given number of loads fail, fills the next one, then forces one
// more failure to see the wait back at 2 s.
TEST_F(AdsControllers, FailedLoadsAreRetriedAfterACappedDoublingWaitThatASuccessResets) {
  struct Case {
    const char* name;
    int failures;              // in a row, from the first load
    std::vector<float> waits;  // from each failure to the next load
  };
  const Case cases[] = {
      {"three failures then a success", 3, {2, 4, 8}},
      {"ten failures", 10, {2, 4, 8, 16, 32, 64, 64, 64, 64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds its own runtime and controllers, so no retry count carries over from the
    // case before.
    StartAds();
    // The network fills again once the failures are through.
    Local().Ads().onLoadRequested.Add([this, &c](AdKind kind, const std::string&) {
      // The recorder from StartAds was attached earlier and has already counted this request. With
      // three failures the fill rate therefore rises during the fourth request, which is answered
      // a frame later and so still gets the new rate.
      if (kind == AdKind::Interstitial && LoadsOf(AdKind::Interstitial) == c.failures + 1)
        Local().Ads().SetFillRate(1.0f);
    });
    interstitial->InitializeInterstitialAds();
    ASSERT_TRUE(RunUntil(
        [&] {
          // A retry count of 0 is also the starting value, so the number of loads has to show that
          // the failures have really happened. The limit of 400 s leaves room for the ten-failure
          // case, whose waits add up to 382 s.
          return interstitial->retryAttempt == 0 && LoadsOf(AdKind::Interstitial) > c.failures &&
                 Local().Ads().IsReady(AdKind::Interstitial, "unit-i");
        },
        400.0f));
    ASSERT_EQ(static_cast<std::size_t>(c.failures), failedAt.size());
    std::vector<float> loadTimes;
    for (const Load& load : loads)
      if (load.kind == AdKind::Interstitial) loadTimes.push_back(load.time);
    // There is one load more than there are waits: the first request, then one after each wait.
    // This also keeps the index i + 1 below in range.
    ASSERT_EQ(c.waits.size() + 1, loadTimes.size());
    // A wait can only end on a frame, so the measured gap may be off by up to one and a half
    // frames, 0.025 s.
    for (std::size_t i = 0; i < c.waits.size(); ++i)
      EXPECT_NEAR(c.waits[i], loadTimes[i + 1] - failedAt[i], kFrame * 1.5f) << "retry " << i + 1;
    EXPECT_EQ("unit-i", loads.front().unit);

    // After the success the count starts over: the next failure waits 2 s again.
    Local().Ads().SetFillRate(0.0f);
    // The fill rate is 0 before the ad is shown because the reload follows the close at once, and
    // that reload has to be the one that fails.
    ASSERT_TRUE(interstitial->ShowInterstitial());
    ASSERT_TRUE(RunUntil([&] { return failedAt.size() == static_cast<std::size_t>(c.failures) + 1; }, 5.0f));
    EXPECT_EQ(1, interstitial->retryAttempt);
    // Taken after the failure, so the failed reload is already in the count and the next request
    // can only be the retry.
    const std::size_t before = loads.size();
    // Stops at 117 frames, three short of the 2 s, with no request yet. The four frames after that
    // reach 121, one past the 120 frames of the wait.
    RunFor(2.0f - 3 * kFrame);
    EXPECT_EQ(before, loads.size());
    RunFor(4 * kFrame);
    EXPECT_EQ(before + 1, loads.size());
    // Called by hand to end this case's runtime before the next StartAds. The test framework calls
    // it once more after the test, which finds the runtime already gone. The records belong to the
    // fixture and outlive the runtime, so they are emptied here too.
    TearDown();
    loads.clear();
    failedAt.clear();
    hiddenAt.clear();
  }
}

TEST_F(AdsControllers, TheNextAdIsLoadedAtOnceAfterOneClosesOrFailsToShow) {
  StartAds({{"adFillRate", "1"}});
  interstitial->InitializeInterstitialAds();
  ASSERT_TRUE(RunUntil([&] { return Local().Ads().IsReady(AdKind::Interstitial, "unit-i"); }, 1.0f));
  ASSERT_TRUE(interstitial->ShowInterstitial());
  ASSERT_TRUE(RunUntil([&] { return !hiddenAt.empty(); }, 2.0f));
  ASSERT_EQ(2, LoadsOf(AdKind::Interstitial));
  // Equal times mean the reload was asked for in the very frame the ad closed, with no retry wait
  // between.
  EXPECT_FLOAT_EQ(hiddenAt[0], loads.back().time);

  ASSERT_TRUE(RunUntil([&] { return Local().Ads().IsReady(AdKind::Interstitial, "unit-i"); }, 1.0f));
  Local().Ads().SetDisplayFailRate(1.0f);
  // Showing still returns true, since an ad is ready; the failure arrives later through the
  // callback.
  ASSERT_TRUE(interstitial->ShowInterstitial());
  ASSERT_TRUE(RunUntil([&] { return !displayFailedAt.empty(); }, 1.0f));
  ASSERT_EQ(3, LoadsOf(AdKind::Interstitial));
  EXPECT_FLOAT_EQ(displayFailedAt[0], loads.back().time);
  // A failed show is not reported as a close, so the third load came from the failure alone.
  EXPECT_EQ(1u, hiddenAt.size());
}

TEST_F(AdsControllers, ShowingWithoutAReadyAdReturnsFalseAndLoadsNothing) {
  // With a load time of 1 s both requests are still open after the two frames below, so neither
  // kind has an ad to show.
  StartAds({{"adLoadLatency", "1"}});
  interstitial->InitializeInterstitialAds();
  rewarded->InitializeRewardedAds();
  Frames(2);
  ASSERT_EQ(1, LoadsOf(AdKind::Interstitial));
  ASSERT_EQ(1, LoadsOf(AdKind::Rewarded));
  EXPECT_FALSE(interstitial->ShowInterstitial());
  EXPECT_FALSE(rewarded->ShowRewardedAd());
  Frames(2);
  // Still the two requests of the start: a refused show does not ask for another ad.
  EXPECT_EQ(2u, loads.size());
  EXPECT_TRUE(displayFailedAt.empty());
}

TEST_F(AdsControllers, AReadyRewardedAdIsShownRewardedAndReplaced) {
  StartAds({{"adFillRate", "1"}});
  std::vector<std::string> seen;
  auto& callbacks = Local().Ads().rewarded;
  callbacks.onDisplayed.Add([&](const std::string&, const Engine::AdInfo&) { seen.push_back("displayed"); });
  callbacks.onRevenuePaid.Add([&](const std::string&, const Engine::AdInfo&) { seen.push_back("revenue"); });
  callbacks.onReceivedReward.Add(
      [&](const std::string&, const Engine::AdReward&, const Engine::AdInfo&) { seen.push_back("reward"); });
  callbacks.onHidden.Add([&](const std::string&, const Engine::AdInfo&) { seen.push_back("hidden"); });
  rewarded->InitializeRewardedAds();
  ASSERT_TRUE(RunUntil([&] { return Local().Ads().IsReady(AdKind::Rewarded, "unit-r"); }, 1.0f));
  EXPECT_TRUE(rewarded->ShowRewardedAd());
  EXPECT_FALSE(rewarded->ShowRewardedAd());  // the one ad is on screen
  // The close is the fourth event, so four entries mean the whole show has run.
  ASSERT_TRUE(RunUntil([&] { return seen.size() >= 4; }, 2.0f));
  EXPECT_EQ((std::vector<std::string>{"displayed", "revenue", "reward", "hidden"}), seen);
  EXPECT_EQ(2, LoadsOf(AdKind::Rewarded));
}

TEST_F(AdsControllers, AButtonsAuthoredActionShowsTheRewardedAdOfTheLoadedController) {
  StartAds({{"adFillRate", "1"}});
  rewarded->InitializeRewardedAds();
  ASSERT_TRUE(RunUntil([&] { return Local().Ads().IsReady(AdKind::Rewarded, "unit-r"); }, 1.0f));
  // A button in a level scene cannot point at the bootstrap scene's controller: it names itself.
  Engine::SceneObject* button = Engine::SceneObject::Create("RewardedAdButton");
  auto* trigger = button->AddComponent<Engine::EventTrigger>();
  Engine::EventTriggerEntry entry;
  entry.eventID = Engine::EventTriggerType::PointerClick;
  entry.actions.push_back({Engine::Ref<Engine::Object>(button), "ShowRewardedAd", ""});
  trigger->triggers.push_back(entry);
  Engine::PointerEventData click;
  trigger->OnPointerClick(click);
  EXPECT_TRUE(Local().Ads().IsShowing());
  EXPECT_FALSE(Local().Ads().IsReady(AdKind::Rewarded, "unit-r"));
  // With nothing ready the same tap does nothing and loads nothing.
  const std::size_t before = loads.size();
  // Only one frame follows this click, well inside the 0.5 s the first ad stays up, so the reload
  // after its close cannot disturb the count.
  trigger->OnPointerClick(click);
  Frames(1);
  EXPECT_EQ(before, loads.size());
}

TEST_F(AdsControllers, TheSdkIsStartedWithTheBuildsKeyAndTheStoredDeviceId) {
  StartAds();
  EXPECT_TRUE(Local().Ads().VerboseLogging());
  EXPECT_TRUE(Local().Ads().IsInitialized());
  EXPECT_EQ(32u, Local().Ads().UserId().size());
  // The user id is derived from the persistent data folder, which Start points at the test's
  // temporary directory.
  EXPECT_EQ(Engine::DeviceIdentifier(Dir().Root().string()), Local().Ads().UserId());
  EXPECT_EQ("unit-i", interstitial->adUnitId);
  EXPECT_EQ("unit-r", rewarded->adUnitId);
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
