/*
 * Logs a line and initializes the game analytics SDK once the base class has handled creation.
 */
#include "services/analytics_sdk_controller.h"

#include "platform/log/log.h"
#include "platform/services/analytics.h"

namespace Mossbank::Galeway {

void AnalyticsSdkController::OnCreate() {
  Engine::Behaviour::OnCreate();
  Engine::Log::Info("Initializing Game Analytics");
  Engine::GameAnalytics::Current().Initialize();
}

}  // namespace Mossbank::Galeway
