// The screens of the local services: up exactly while their service has them up, and the ad's close
// button ends the ad early, without its reward.

#include "services/service_screen.h"

#include <string>
#include <vector>

#include "services_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

// Tests the screens by driving the local services directly, without the game's own controllers.
class ServiceScreenTest : public ServicesFixture {
 protected:
  // The component sits on the holder and not on the screen it controls, so hiding the screen
  // leaves the component's own object active.
  ServiceScreen* AddScreen(ServiceScreenKind kind) {
    Engine::SceneObject* holder = Engine::SceneObject::Create("Screen Holder");
    Engine::SceneObject* screen = Engine::SceneObject::Create("Screen");
    // Authored fields are in place before the creation hook, as a scene load has them.
    holder->SetActive(false);
    auto* component = holder->AddComponent<ServiceScreen>();
    component->shows = kind;
    component->screen = screen;
    holder->SetActive(true);
    return component;
  }
};

TEST_F(ServiceScreenTest, TheAdScreenIsUpWhileTheAdIsShownAndItsCloseButtonEndsItWithoutAReward) {
  // The ad would run for 3 s; it is closed after 1 s, well before its natural end.
  Start({{"adSdkKey", std::string(86, 'k')},
         {"serviceLatency", "0"},
         {"adLoadLatency", "0"},
         {"adFillRate", "1"},
         {"adShowSeconds", "3"}});
  ServiceScreen* screen = AddScreen(ServiceScreenKind::Ad);
  Engine::LocalAdMediation& ads = Local().Ads();
  std::vector<std::string> seen;
  ads.rewarded.onReceivedReward.Add(
      [&](const std::string&, const Engine::AdReward&, const Engine::AdInfo&) { seen.push_back("reward"); });
  ads.rewarded.onHidden.Add([&](const std::string&, const Engine::AdInfo&) { seen.push_back("hidden"); });
  ads.rewarded.onClicked.Add([&](const std::string&, const Engine::AdInfo&) { seen.push_back("clicked"); });
  ads.SetSdkKey(std::string(86, 'k'));
  ads.InitializeSdk();
  Frames(1);
  ads.Load(Engine::AdKind::Rewarded, "unit");
  Frames(2);
  ASSERT_TRUE(ads.IsReady(Engine::AdKind::Rewarded, "unit"));
  EXPECT_FALSE(screen->screen->IsActiveSelf());
  ads.Show(Engine::AdKind::Rewarded, "unit");
  // No frame runs between the show and this check, nor between the close and its check below: the
  // screen follows the service at once.
  EXPECT_TRUE(screen->screen->IsActiveSelf());
  RunFor(1.0f);
  ads.ClickShownAd();
  ads.CloseShownAd();
  EXPECT_FALSE(screen->screen->IsActiveSelf());
  // The frames give the callbacks time to arrive before the order is compared.
  Frames(2);
  EXPECT_EQ((std::vector<std::string>{"clicked", "hidden"}), seen);
  // Runs past the point where the ad would have ended by itself, so a late reward or a second
  // close would show up in seen.
  RunFor(3.0f);
  EXPECT_EQ(2u, seen.size());
}

TEST_F(ServiceScreenTest, TheReviewPromptIsUpWhileASuccessfulFlowRuns) {
  Start({{"serviceLatency", "0.1"}, {"adShowSeconds", "1"}});
  ServiceScreen* screen = AddScreen(ServiceScreenKind::ReviewPrompt);
  auto manager = Local().Review().CreateManager();
  auto request = manager->RequestReviewFlow();
  RunFor(0.2f);
  auto launch = manager->LaunchReviewFlow(request->Info());
  // The launch waits out its own 0.1 s latency first, so the prompt is not up yet.
  EXPECT_FALSE(screen->screen->IsActiveSelf());
  RunFor(0.2f);
  EXPECT_TRUE(screen->screen->IsActiveSelf());
  EXPECT_FALSE(launch->IsDone());
  // The prompt comes up after 0.1 s and stays for 1 s, ending 1.1 s after the launch. With the 0.2
  // s already run, this reaches 1.2 s.
  RunFor(1.0f);
  EXPECT_FALSE(screen->screen->IsActiveSelf());
  EXPECT_TRUE(launch->IsDone());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
