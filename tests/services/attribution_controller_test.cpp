// The attribution SDK is started once, on a scene object of its own, with the build's token; the
// publisher's debugger is hidden.

#include "services/attribution_controller.h"

#include "platform/log/log_sinks.h"
#include "services/hide_pellam_debugger.h"
#include "services_fixture.h"

namespace Mossbank::Galeway::Testing {
namespace {

class AttributionControllerTest : public ServicesFixture {};

// Adding the controller does not create the host yet; it appears on a separate scene object within
// the first frame. Both platform tokens are set differently so that the one handed to the SDK can
// be told apart.
TEST_F(AttributionControllerTest, StartsInProductionWithTheBuildsTokenOnItsOwnHost) {
  Start({{"serviceLatency", "0.1"},
         {"attributionAndroidToken", "token-a"},
         {"attributionIosToken", "token-i"}});
  auto* controller = Add<AttributionController>("Attribution");
  EXPECT_EQ(nullptr, Engine::FindFirstOfType<Engine::AttributionHost>());
  Frames(1);
  Engine::AttributionHost* host = Engine::FindFirstOfType<Engine::AttributionHost>();
  ASSERT_NE(nullptr, host);
  EXPECT_NE(controller->GetSceneObject(), host->GetSceneObject());
  EXPECT_EQ("token-a", controller->androidToken);
  EXPECT_EQ("token-i", controller->iosToken);
  const Engine::AttributionConfig& config = Local().AttributionSdk().Config();
  EXPECT_EQ("token-a", config.appToken);
  EXPECT_EQ(Engine::AttributionEnvironment::Production, config.environment);
  EXPECT_TRUE(config.allowSuppressLogLevel);
  EXPECT_EQ(Engine::AttributionLogLevel::Info, config.logLevel);
  EXPECT_TRUE(config.sendInBackground);
  // One frame is about 0.017 s, less than the service latency of 0.1 s, so the SDK is configured
  // but not yet running. The 0.2 s below take it past that point.
  EXPECT_FALSE(Local().AttributionSdk().IsStarted());
  RunFor(0.2f);
  EXPECT_TRUE(Local().AttributionSdk().IsStarted());
}

TEST_F(AttributionControllerTest, WithoutATokenTheSdkSaysSoAndStaysOff) {
  Start({{"serviceLatency", "0"}});
  // The sink is created before the controller is added, so it catches a line logged at any point
  // of the controller's start.
  Engine::CaptureLogSink log;
  Add<AttributionController>("Attribution");
  Frames(2);
  EXPECT_TRUE(log.Contains("The attribution SDK cannot start without an app token."));
  EXPECT_FALSE(Local().AttributionSdk().IsStarted());
}

TEST_F(AttributionControllerTest, ThePublishersDebuggerIsHiddenBeforeTheFirstFrame) {
  Start();
  // Checks that the debugger is up beforehand; otherwise the test would pass without the
  // controller doing anything.
  EXPECT_TRUE(Local().Analytics().IsDebuggerShown());
  Add<HidePellamDebugger>("Debugger");
  Frames(1);
  EXPECT_FALSE(Local().Analytics().IsDebuggerShown());
}

}  // namespace
}  // namespace Mossbank::Galeway::Testing
