/*
 * Registers the service components by type, then the actions that buttons name. The platform, kit
 * and shell modules go first because the components here build on them. A new service component
 * needs its own Register line here to be findable by name.
 */
#include "services/services_registration.h"

#include "kit/core/kit_core_registration.h"
#include "kit/ui/kit_ui_registration.h"
#include "platform/core/type_info.h"
#include "platform/services/services_registration.h"
#include "platform/ui_events/ui_events_registration.h"
#include "services/ad_placements.h"
#include "services/ad_sdk_controller.h"
#include "services/analytics_sdk_controller.h"
#include "services/attribution_controller.h"
#include "services/hide_pellam_debugger.h"
#include "services/interstitial_ads_controller.h"
#include "services/pellam_analytics_controller.h"
#include "services/review_controller.h"
#include "services/rewarded_ads_controller.h"
#include "services/service_screen.h"
#include "services/social_sdk_controller.h"
#include "shell/shell_registration.h"

namespace Mossbank::Galeway {

void RegisterServicesTypes() {
  ::Engine::RegisterPlatformServicesTypes();
  ::Engine::RegisterPlatformUiEventsTypes();
  Tellwick::Kit::Core::RegisterKitCoreTypes();
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  // AdPlacements, ReviewController and PellamAnalyticsController listen to the shell's GameData,
  // so the shell module is registered before them.
  RegisterShellTypes();
  Engine::TypeRegistry::Register<AdSdkController>();
  Engine::TypeRegistry::Register<InterstitialAdsController>();
  Engine::TypeRegistry::Register<RewardedAdsController>();
  Engine::TypeRegistry::Register<AdPlacements>();
  Engine::TypeRegistry::Register<AnalyticsSdkController>();
  Engine::TypeRegistry::Register<PellamAnalyticsController>();
  Engine::TypeRegistry::Register<HidePellamDebugger>();
  Engine::TypeRegistry::Register<AttributionController>();
  Engine::TypeRegistry::Register<SocialSdkController>();
  Engine::TypeRegistry::Register<ReviewController>();
  Engine::TypeRegistry::Register<ServiceScreen>();
  // Actions are registered by name with EventTrigger, apart from the types, so each class that
  // offers some is called here as well. Without these calls, names such as "ShowRewardedAd" or
  // "CloseAd" would not be registered from here.
  AdPlacements::RegisterActions();
  ServiceScreen::RegisterActions();
}

}  // namespace Mossbank::Galeway
