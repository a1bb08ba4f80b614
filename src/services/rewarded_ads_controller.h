#pragma once
// Keeps one rewarded ad loaded: retries a failed load after 2, 4, ... 64 seconds (64 from then
// on), loads the next one as soon as one is closed or fails to show, and shows it on request.

#include <string>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/core/fields.h"
#include "platform/services/ad_mediation.h"

namespace Mossbank::Galeway {

class RewardedAdsController : public Kit::Core::SingletonMb<RewardedAdsController> {
  ENGINE_OBJECT(RewardedAdsController, "Mossbank.Galeway.RewardedAdsController",
                Kit::Core::SingletonMb<RewardedAdsController>)
 public:
  // Empty in the scene data: the build's rewarded ad unit id is used.
  std::string adUnitId;
  int retryAttempt = 0;

  static void DeclareFields(Engine::Fields<RewardedAdsController>& f) {
    f.Add("adUnitId", &RewardedAdsController::adUnitId);
    f.Add("retryAttempt", &RewardedAdsController::retryAttempt);
  }

  void InitializeRewardedAds();
  // True when an ad was ready and is being shown; never loads.
  bool ShowRewardedAd();

 protected:
  void Initialization() override;

 private:
  void LoadRewardedAd();
  void OnRewardedAdLoaded(const std::string& adUnit, const Engine::AdInfo& info);
  void OnRewardedAdLoadFailed(const std::string& adUnit, const Engine::AdError& error);
  void OnRewardedAdDisplayed(const std::string& adUnit, const Engine::AdInfo& info);
  void OnRewardedAdClicked(const std::string& adUnit, const Engine::AdInfo& info);
  void OnRewardedAdRevenuePaid(const std::string& adUnit, const Engine::AdInfo& info);
  void OnRewardedAdReceivedReward(const std::string& adUnit, const Engine::AdReward& reward,
                                  const Engine::AdInfo& info);
  void OnRewardedAdHidden(const std::string& adUnit, const Engine::AdInfo& info);
  void OnRewardedAdDisplayFailed(const std::string& adUnit, const Engine::AdError& error,
                                 const Engine::AdInfo& info);
};

}  // namespace Mossbank::Galeway
