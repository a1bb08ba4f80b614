// The local stand-ins keep their SDK's contract: answers come later, in the frame loop, from a
// random stream of their own; the device id is kept.

#include "platform/services/local_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/services/device_id.h"
#include "support/temp_dir.h"
#include "support/test_settings.h"

namespace Engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs the local services inside a real runtime whose frames the test drives by hand. RunFor is
// public because the free function LoadOutcomes calls it. The temporary folder belongs to the
// fixture and not to Start, so it stays the same when one test starts several runtimes.
class LocalServicesTest : public ::testing::Test {
 public:
  void RunFor(float seconds) {
    // Adding a half rounds to the nearest frame. Without it, 0.05 seconds could come out as 2.9999
    // frames and be cut to two instead of three.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) runtime->RunFrame(kFrame);
  }

 protected:
  LocalServicesTest() : _dir("local_services") {}

  // Settings and data path are in place before the runtime is built, so nothing created along with
  // it sees older values. A refused override returns from Start only, not from the calling test,
  // and leaves the runtime as it was.
  void Start(const std::map<std::string, std::string>& settings) {
    BuildSettings build = GalewayTesting::TestSettings();
    ASSERT_TRUE(build.ApplyOverrides(settings, "the test"));
    BuildSettings::SetCurrent(build);
    Application::SetPersistentDataPath(_dir.Root().string());
    runtime = std::make_unique<Runtime>();
  }
  // Tests with several cases call this themselves, and the framework calls it once more at the
  // end, so it must work when the runtime is already gone. The runtime is destroyed first, while
  // its settings and path are still current.
  void TearDown() override {
    runtime.reset();
    Application::SetPersistentDataPath("");
    BuildSettings::SetCurrent(std::nullopt);
  }
  std::unique_ptr<Runtime> runtime;
  GalewayTesting::TempDir _dir;
};

// The outcomes of n loads of one ad unit, each after the previous one's answer.
std::vector<bool> LoadOutcomes(LocalServicesTest& test, LocalAdMediation& ads, int n) {
  std::vector<bool> outcomes;
  ads.interstitial.onLoaded.Add([&](const std::string&, const AdInfo&) { outcomes.push_back(true); });
  ads.interstitial.onLoadFailed.Add([&](const std::string&, const AdError&) { outcomes.push_back(false); });
  for (int i = 0; i < n; ++i) {
    ads.Load(AdKind::Interstitial, "unit");
    test.RunFor(0.05f);
    // A loaded ad is shown before the next load, so each round starts with it used up. The wait of
    // 0.2 seconds outlasts the 0.1 second show time that the caller sets.
    if (!outcomes.empty() && outcomes.back()) {
      ads.Show(AdKind::Interstitial, "unit");
      test.RunFor(0.2f);
    }
  }
  // Both handlers refer to the local list, so they must be removed before it is returned.
  ads.interstitial.onLoaded.Clear();
  ads.interstitial.onLoadFailed.Clear();
  return outcomes;
}

TEST_F(LocalServicesTest, LoadsAnswerAfterTheStartAndTheLatencyInTheFrameLoop) {
  // A fill rate of 1 takes chance out of the test. The two latencies add up, because the load is
  // requested before the start has finished: 0.5 plus 0.25 gives the 0.75 seconds expected below,
  // within two frames.
  Start({{"serviceLatency", "0.5"}, {"adLoadLatency", "0.25"}, {"adFillRate", "1"}});
  LocalAdMediation& ads = LocalServices::Get().Ads();
  // A negative time marks a load that has not answered, and it would fail the comparison below.
  float loadedAt = -1.0f;
  ads.interstitial.onLoaded.Add([&](const std::string& unit, const AdInfo& info) {
    EXPECT_EQ("unit", unit);
    EXPECT_EQ("unit", info.adUnitId);
    loadedAt = Time::UnscaledTime();
  });
  ads.SetSdkKey(std::string(86, 'k'));
  ads.InitializeSdk();
  ads.Load(AdKind::Interstitial, "unit");  // asked before the start has finished
  EXPECT_FALSE(ads.IsReady(AdKind::Interstitial, "unit"));
  RunFor(1.0f);
  EXPECT_NEAR(0.75f, loadedAt, 2 * kFrame);
  EXPECT_TRUE(ads.IsReady(AdKind::Interstitial, "unit"));
  EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "unit"));
}

TEST_F(LocalServicesTest, LoadsFailWithTheirReasonWithoutAStartOrAValidKey) {
  struct Case {
    const char* name;
    bool start;
    std::string key;
    AdErrorCode code;
  };
  // The fill rate is 0 in each case, so no load can succeed, and the first two codes show that a
  // missing start and a bad key are reported ahead of an empty fill. The keys of 85 and 86
  // characters pin the exact length at which a key is accepted.
  const Case cases[] = {{"not started", false, std::string(86, 'k'), AdErrorCode::NotInitialized},
                        {"key too short", true, std::string(85, 'k'), AdErrorCode::InvalidSdkKey},
                        {"no fill", true, std::string(86, 'k'), AdErrorCode::NoFill}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{"serviceLatency", "0"}, {"adLoadLatency", "0"}, {"adFillRate", "0"}});
    LocalAdMediation& ads = LocalServices::Get().Ads();
    AdErrorCode code = AdErrorCode::None;
    ads.rewarded.onLoadFailed.Add([&](const std::string&, const AdError& error) { code = error.code; });
    ads.SetSdkKey(c.key);
    if (c.start) ads.InitializeSdk();
    RunFor(0.05f);
    ads.Load(AdKind::Rewarded, "unit");
    RunFor(0.05f);
    EXPECT_EQ(c.code, code);
    // The next Start would build its new runtime before the assignment destroyed the old one, so
    // without this call two would exist at once.
    TearDown();
  }
}

TEST_F(LocalServicesTest, FillsFollowTheServiceSeedAndLeaveTheGamesStreamAlone) {
  const std::map<std::string, std::string> settings = {
      {"serviceLatency", "0"}, {"adLoadLatency", "0"}, {"adFillRate", "0.5"}, {"adShowSeconds", "0.1"}};
  auto run = [&](const std::string& seed) {
    auto with = settings;
    with["serviceSeed"] = seed;
    Start(with);
    // The game's generator is put in a known state and compared after 24 loads. A single draw from
    // it by the services would change the state and fail the check.
    Random::Global().InitState(42);
    const Random::State before = Random::Global().GetState();
    LocalAdMediation& ads = LocalServices::Get().Ads();
    ads.SetSdkKey(std::string(86, 'k'));
    ads.InitializeSdk();
    RunFor(0.05f);
    std::vector<bool> outcomes = LoadOutcomes(*this, ads, 24);
    EXPECT_EQ(before, Random::Global().GetState());
    TearDown();
    return outcomes;
  };
  // The same seed must repeat the whole sequence and another seed must change it. The seeds are
  // fixed, so the result does not vary between runs. The counts further down make sure that the
  // sequence holds both outcomes, since all fills or all failures would say nothing about the
  // rate.
  std::vector<bool> first = run("5");
  ASSERT_EQ(24u, first.size());
  EXPECT_EQ(first, run("5"));
  EXPECT_NE(first, run("6"));
  const int filled = static_cast<int>(std::count(first.begin(), first.end(), true));
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 24);
}

TEST_F(LocalServicesTest, TheReviewFlowEndsAsTheSettingSays) {
  struct Case {
    const char* outcome;
    ReviewErrorCode request;
    ReviewErrorCode launch;
    bool prompt;
  };
  // When the request fails there is no review info, so the launch below is given null and must
  // answer InvalidRequest. A launch error comes after a good request, and no prompt opens for it.
  const Case cases[] = {
      {"success", ReviewErrorCode::NoError, ReviewErrorCode::NoError, true},
      {"requestError", ReviewErrorCode::RequestFailed, ReviewErrorCode::InvalidRequest, false},
      {"launchError", ReviewErrorCode::NoError, ReviewErrorCode::LaunchFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    Start({{"serviceLatency", "0.1"}, {"adShowSeconds", "0.3"}, {"reviewOutcome", c.outcome}});
    LocalStoreReview& store = LocalServices::Get().Review();
    int prompts = 0;
    store.onPromptOpened.Add([&] { ++prompts; });
    std::unique_ptr<ReviewManager> manager = store.CreateManager();
    auto request = manager->RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    // The answer takes 0.1 seconds, so 0.2 is enough for it. After the launch, another 0.2 seconds
    // covers its latency and opens the prompt, and the final 0.3 seconds brings the total to 0.5,
    // past the 0.4 that latency and show time need together.
    RunFor(0.2f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(c.request, request->Error());
    EXPECT_EQ(c.request == ReviewErrorCode::NoError, request->Info() != nullptr);
    auto launch = manager->LaunchReviewFlow(request->Info());
    RunFor(0.2f);
    EXPECT_EQ(c.prompt ? 1 : 0, prompts);
    RunFor(0.3f);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(c.launch, launch->Error());
    EXPECT_EQ(std::string_view(c.launch == ReviewErrorCode::NoError ? "NoError" : ToString(c.launch)),
              ToString(launch->Error()));
    TearDown();
  }
}

// The id is tied to the folder: repeated calls on one folder agree, and another folder gets a
// different id. Overwriting the file with nine characters that are no id forces a new one, and the
// call after that shows the replacement was stored too.
TEST(DeviceIdentifier, IsMadeOnceAndKeptAndADamagedOneIsReplaced) {
  GalewayTesting::TempDir dir("device_id");
  const std::string first = DeviceIdentifier(dir.Root().string());
  EXPECT_EQ(32u, first.size());
  EXPECT_EQ(first, DeviceIdentifier(dir.Root().string()));
  std::ofstream(dir.Path(kDeviceIdFileName), std::ios::binary | std::ios::trunc) << "not an id";
  const std::string second = DeviceIdentifier(dir.Root().string());
  EXPECT_EQ(32u, second.size());
  EXPECT_NE(first, second);
  EXPECT_EQ(second, DeviceIdentifier(dir.Root().string()));
  GalewayTesting::TempDir other("device_id_other");
  EXPECT_NE(second, DeviceIdentifier(other.Root().string()));
}

}  // namespace
}  // namespace Engine
