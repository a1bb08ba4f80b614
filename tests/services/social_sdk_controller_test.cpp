// The social SDK's start and its screens over the game.

#include "services/social_sdk_controller.h"

#include "platform/log/log_sinks.h"
#include "services_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

class SocialSdkControllerTest : public ServicesFixture {};

TEST_F(SocialSdkControllerTest, TheGameStandsStillWhileTheSdkCoversItAndRunsAtFullSpeedAfter) {
  Start({{"serviceLatency", "0.1"}});
  Add<SocialSdkController>("Social SDK");
  RunFor(0.2f);
  ASSERT_TRUE(Local().Social().IsAppActivated());

  Engine::Time::SetTimeScale(0.5f);
  Local().Social().CoverGame(true);
  Frames(1);
  EXPECT_EQ(0.0f, Engine::Time::TimeScale());
  const float stood = Engine::Time::GameTime();
  Frames(10);
  EXPECT_EQ(stood, Engine::Time::GameTime());
  Local().Social().CoverGame(false);
  Frames(1);
  // Back to 1, not to the 0.5 the game ran at before.
  EXPECT_EQ(1.0f, Engine::Time::TimeScale());
}

TEST_F(SocialSdkControllerTest, TheStartSaysWhetherItWorked) {
  struct Case {
    const char* setting;
    const char* line;
    bool activated;
  };
  const Case cases[] = {{"success", "The social SDK is initialized.", true},
                        {"failure", "The social SDK failed to initialize.", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Engine::CaptureLogSink log;
    Start({{"serviceLatency", "0.1"}, {"socialInit", c.setting}});
    Add<SocialSdkController>("Social SDK");
    EXPECT_TRUE(log.Contains("Initializing the social SDK."));
    EXPECT_FALSE(log.Contains(c.line));
    RunFor(0.2f);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(c.activated, Local().Social().IsAppActivated());
    // A second controller finds the SDK started and only activates the app.
    if (c.activated) {
      log.Clear();
      Add<SocialSdkController>("Social SDK 2");
      EXPECT_FALSE(log.Contains("Initializing the social SDK."));
    }
    TearDown();
  }
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
