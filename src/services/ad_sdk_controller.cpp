/*
 * Configures and starts the ad mediation SDK as the component is created. Key, user id and logging
 * are set before InitializeSdk, so they are in place when it starts.
 */
#include "services/ad_sdk_controller.h"

#include "platform/app/application.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/device_id.h"
#include "platform/settings/build_settings.h"

namespace Mossbank::Galeway {

void AdSdkController::OnCreate() {
  Engine::Behaviour::OnCreate();
  Engine::AdMediation& sdk = Engine::AdMediation::Current();
  // Nothing here depends on the SDK being ready, so the listener is empty.
  sdk.onSdkInitialized.Add(this, [] {});
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  sdk.SetSdkKey(settings ? settings->AdSdkKey() : std::string());
  sdk.SetUserId(Engine::DeviceIdentifier(Engine::Application::PersistentDataPath()));
  sdk.SetVerboseLogging(true);
  sdk.InitializeSdk();
}

}  // namespace Mossbank::Galeway
