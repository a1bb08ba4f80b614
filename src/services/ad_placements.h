#pragma once
// Where this game shows ads: both ad kinds are set up before the first frame, and an interstitial
// is shown when the next level is asked for after every interstitialEveryLevels-th won level. The
// rewarded ad is shown from a button's authored action ("ShowRewardedAd").

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Mossbank::Galeway {

class AdPlacements : public Engine::Behaviour {
  ENGINE_OBJECT(AdPlacements, "Mossbank.Galeway.AdPlacements", Engine::Behaviour)
 public:
  int interstitialEveryLevels = 3;

  static void DeclareFields(Engine::Fields<AdPlacements>& f) {
    f.Add("interstitialEveryLevels", &AdPlacements::interstitialEveryLevels);
  }

  void OnBeforeFirstFrame() override;

  void OnLevelCompleted();
  void OnRequestNextLevel();

  // The authored actions buttons and views can name: "InitializeInterstitialAds",
  // "InitializeRewardedAds", "ShowInterstitial", "ShowRewardedAd". Each acts on the controller of its
  // target object, or on the loaded one when the target has none (a view in a level scene).
  static void RegisterActions();

 private:
  bool _wonSinceLastRequest = false;
};

}  // namespace Mossbank::Galeway
