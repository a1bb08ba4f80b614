#pragma once
// Keeps one interstitial ad loaded: retries a failed load after 2, 4, ... 64 seconds (64 from then
// on), loads the next one as soon as one is closed or fails to show, and shows it on request.

#include <string>

#include "kit/core/init/mossbank/singleton_mb.h"
#include "platform/core/fields.h"
#include "platform/services/ad_mediation.h"

namespace Mossbank::Galeway {

class InterstitialAdsController : public Kit::Core::SingletonMb<InterstitialAdsController> {
  ENGINE_OBJECT(InterstitialAdsController, "Mossbank.Galeway.InterstitialAdsController",
                Kit::Core::SingletonMb<InterstitialAdsController>)
 public:
  // Empty in the scene data: the build's interstitial ad unit id is used.
  std::string adUnitId;
  int retryAttempt = 0;

  static void DeclareFields(Engine::Fields<InterstitialAdsController>& f) {
    f.Add("adUnitId", &InterstitialAdsController::adUnitId);
    f.Add("retryAttempt", &InterstitialAdsController::retryAttempt);
  }

  void InitializeInterstitialAds();
  // True when an ad was ready and is being shown; never loads.
  bool ShowInterstitial();

 protected:
  void Initialization() override;

 private:
  void LoadInterstitial();
  void OnInterstitialLoaded(const std::string& adUnit, const Engine::AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& adUnit, const Engine::AdError& error);
  void OnInterstitialDisplayed(const std::string& adUnit, const Engine::AdInfo& info);
  void OnInterstitialClicked(const std::string& adUnit, const Engine::AdInfo& info);
  void OnInterstitialHidden(const std::string& adUnit, const Engine::AdInfo& info);
  void OnInterstitialDisplayFailed(const std::string& adUnit, const Engine::AdError& error,
                                   const Engine::AdInfo& info);
};

}  // namespace Mossbank::Galeway
