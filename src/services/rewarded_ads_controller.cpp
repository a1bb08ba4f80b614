/*
 * Keeps a rewarded ad ready by reacting to SDK callbacks. InitializeRewardedAds subscribes and
 * begins the first load; a load failure leads to a delayed retry, while closing an ad or failing
 * to display it leads straight to a new load. The displayed, clicked, revenue and reward callbacks
 * change nothing.
 */
#include "services/rewarded_ads_controller.h"

#include "platform/core/routine.h"
#include "platform/settings/build_settings.h"
#include "services/retry_delay.h"

namespace Mossbank::Galeway {

// Takes the build's id only when the scene gave none and settings exist. Loading, the readiness
// test and showing all use this one field, so they refer to the same ad unit.
void RewardedAdsController::Initialization() {
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  if (adUnitId.empty() && settings) adUnitId = settings->RewardedAdUnitId();
}

void RewardedAdsController::InitializeRewardedAds() {
  Engine::AdCallbacks& sdk = Engine::AdMediation::Current().rewarded;
  // Subscribed ahead of the load, so that an early result still finds its handlers.
  sdk.onLoaded.Add(this, &RewardedAdsController::OnRewardedAdLoaded);
  sdk.onLoadFailed.Add(this, &RewardedAdsController::OnRewardedAdLoadFailed);
  sdk.onDisplayed.Add(this, &RewardedAdsController::OnRewardedAdDisplayed);
  sdk.onClicked.Add(this, &RewardedAdsController::OnRewardedAdClicked);
  sdk.onRevenuePaid.Add(this, &RewardedAdsController::OnRewardedAdRevenuePaid);
  sdk.onHidden.Add(this, &RewardedAdsController::OnRewardedAdHidden);
  sdk.onDisplayFailed.Add(this, &RewardedAdsController::OnRewardedAdDisplayFailed);
  sdk.onReceivedReward.Add(this, &RewardedAdsController::OnRewardedAdReceivedReward);
  LoadRewardedAd();
}

// Does not wait for an ad that is still loading: the caller gets false and may ask again later.
bool RewardedAdsController::ShowRewardedAd() {
  Engine::AdMediation& sdk = Engine::AdMediation::Current();
  if (!sdk.IsReady(Engine::AdKind::Rewarded, adUnitId)) return false;
  sdk.Show(Engine::AdKind::Rewarded, adUnitId);
  return true;
}

void RewardedAdsController::LoadRewardedAd() {
  Engine::AdMediation::Current().Load(Engine::AdKind::Rewarded, adUnitId);
}

void RewardedAdsController::OnRewardedAdLoaded(const std::string&, const Engine::AdInfo&) {
  // Ends the run of failures, so the next one waits 2 seconds again.
  retryAttempt = 0;
}

void RewardedAdsController::OnRewardedAdLoadFailed(const std::string&, const Engine::AdError&) {
  // The second failure in a row waits 1 << 2 = 4 seconds; at the seventh the exponent is capped at
  // 6, so the wait stays 64.
  ++retryAttempt;
  Invoke([this] { LoadRewardedAd(); }, AdRetryDelay(retryAttempt));
}

void RewardedAdsController::OnRewardedAdDisplayed(const std::string&, const Engine::AdInfo&) {}
void RewardedAdsController::OnRewardedAdClicked(const std::string&, const Engine::AdInfo&) {}
void RewardedAdsController::OnRewardedAdRevenuePaid(const std::string&, const Engine::AdInfo&) {}
// The game grants nothing for a watched ad.
void RewardedAdsController::OnRewardedAdReceivedReward(const std::string&, const Engine::AdReward&,
                                                       const Engine::AdInfo&) {}
void RewardedAdsController::OnRewardedAdHidden(const std::string&, const Engine::AdInfo&) {
  LoadRewardedAd();
}

void RewardedAdsController::OnRewardedAdDisplayFailed(const std::string&, const Engine::AdError&,
                                                      const Engine::AdInfo&) {
  LoadRewardedAd();
}

}  // namespace Mossbank::Galeway
