/*
 * Drives a self-refilling interstitial slot from SDK callbacks. Setup subscribes and starts the
 * first load; after that, a failed load schedules a delayed retry, and an ad that was closed or
 * could not be displayed starts the next load. ShowInterstitial therefore only has to test
 * readiness.
 */
#include "services/interstitial_ads_controller.h"

#include "platform/core/routine.h"
#include "platform/settings/build_settings.h"
#include "services/retry_delay.h"

namespace Mossbank::Galeway {

// An id authored in the scene is kept. The id must be settled before InitializeInterstitialAds,
// whose first load already uses it.
void InterstitialAdsController::Initialization() {
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  if (adUnitId.empty() && settings) adUnitId = settings->InterstitialAdUnitId();
}

void InterstitialAdsController::InitializeInterstitialAds() {
  Engine::AdCallbacks& sdk = Engine::AdMediation::Current().interstitial;
  // The listeners go in before the load below, so its result cannot arrive unheard.
  sdk.onLoaded.Add(this, &InterstitialAdsController::OnInterstitialLoaded);
  sdk.onLoadFailed.Add(this, &InterstitialAdsController::OnInterstitialLoadFailed);
  sdk.onDisplayed.Add(this, &InterstitialAdsController::OnInterstitialDisplayed);
  sdk.onClicked.Add(this, &InterstitialAdsController::OnInterstitialClicked);
  sdk.onHidden.Add(this, &InterstitialAdsController::OnInterstitialHidden);
  sdk.onDisplayFailed.Add(this, &InterstitialAdsController::OnInterstitialDisplayFailed);
  LoadInterstitial();
}

bool InterstitialAdsController::ShowInterstitial() {
  Engine::AdMediation& sdk = Engine::AdMediation::Current();
  if (!sdk.IsReady(Engine::AdKind::Interstitial, adUnitId)) return false;
  sdk.Show(Engine::AdKind::Interstitial, adUnitId);
  return true;
}

void InterstitialAdsController::LoadInterstitial() {
  Engine::AdMediation::Current().Load(Engine::AdKind::Interstitial, adUnitId);
}

void InterstitialAdsController::OnInterstitialLoaded(const std::string&, const Engine::AdInfo&) {
  // A later failure starts again from the 2 second wait.
  retryAttempt = 0;
}

void InterstitialAdsController::OnInterstitialLoadFailed(const std::string&, const Engine::AdError&) {
  // Counted before the delay is computed, so the first failure waits 1 << 1 = 2 seconds and the
  // third 8; from the sixth on the shift stays at 6, giving 64.
  ++retryAttempt;
  Invoke([this] { LoadInterstitial(); }, AdRetryDelay(retryAttempt));
}

void InterstitialAdsController::OnInterstitialDisplayed(const std::string&, const Engine::AdInfo&) {}
void InterstitialAdsController::OnInterstitialClicked(const std::string&, const Engine::AdInfo&) {}
void InterstitialAdsController::OnInterstitialHidden(const std::string&, const Engine::AdInfo&) {
  LoadInterstitial();
}

void InterstitialAdsController::OnInterstitialDisplayFailed(const std::string&, const Engine::AdError&,
                                                            const Engine::AdInfo&) {
  LoadInterstitial();
}

}  // namespace Mossbank::Galeway
