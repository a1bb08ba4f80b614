/*
 * Fills in missing app tokens from the build settings, builds the attribution configuration and
 * starts the SDK with it, next to a host object that outlives the scene.
 */
#include "services/attribution_controller.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/services/attribution.h"
#include "platform/settings/build_settings.h"

namespace Mossbank::Galeway {

void AttributionController::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  // A token authored in the scene wins; the build's is taken only when the field is empty and
  // settings exist.
  if (androidToken.empty() && settings) androidToken = settings->AttributionAndroidToken();
  if (iosToken.empty() && settings) iosToken = settings->AttributionIosToken();

  // This build is not an iOS one, so the Android token applies.
  Engine::AttributionConfig config;
  config.appToken = androidToken;
  config.environment = Engine::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = Engine::AttributionLogLevel::Info;
  config.sendInBackground = true;

  Engine::SceneObject* host = Engine::SceneObject::Create("Attribution SDK");
  host->AddComponent<Engine::AttributionHost>();
  // Unloading the scene would otherwise take the host away with it.
  Engine::SurviveSceneUnloads(host);
  Engine::Attribution::Current().Start(config);
}

}  // namespace Mossbank::Galeway
