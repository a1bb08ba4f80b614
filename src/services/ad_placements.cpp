/*
 * Ties the ad controllers to the level flow and to authored button actions. Before the first frame
 * it sets both controllers up and listens to the game data; a win then raises a flag that the next
 * level request uses up when deciding on an interstitial. The registered actions reach the same
 * controllers through ControllerOf, without needing an AdPlacements object.
 */
#include "services/ad_placements.h"

#include "platform/core/scene_object.h"
#include "platform/ui_events/event_trigger.h"
#include "services/interstitial_ads_controller.h"
#include "services/rewarded_ads_controller.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {
namespace {

// Tries a component of the target when it is a scene object, then the target itself, then the
// loaded instance. The result can still be null, so the callers check it.
template <class T>
T* ControllerOf(Engine::Object& target) {
  if (auto* object = dynamic_cast<Engine::SceneObject*>(&target))
    if (T* controller = object->GetComponent<T>()) return controller;
  if (auto* controller = dynamic_cast<T*>(&target)) return controller;
  return T::Instance();
}

}  // namespace

void AdPlacements::OnBeforeFirstFrame() {
  Engine::Behaviour::OnBeforeFirstFrame();
  if (InterstitialAdsController* interstitial = InterstitialAdsController::Instance())
    interstitial->InitializeInterstitialAds();
  if (RewardedAdsController* rewarded = RewardedAdsController::Instance()) rewarded->InitializeRewardedAds();
  if (GameData* game = GameData::instance.Get()) {
    game->onLevelCompleted.Add(this, &AdPlacements::OnLevelCompleted);
    game->onRequestNextLevel.Add(this, &AdPlacements::OnRequestNextLevel);
  }
}

void AdPlacements::OnLevelCompleted() { _wonSinceLastRequest = true; }

void AdPlacements::OnRequestNextLevel() {
  bool won = _wonSinceLastRequest;
  // Cleared before any of the exits below, so one win counts for one request at most, even when no
  // ad follows.
  _wonSinceLastRequest = false;
  GameData* game = GameData::instance.Get();
  if (!won || !game || !game->saveData || interstitialEveryLevels <= 0) return;
  // With the default of 3, a request after a win passes at 3, 6 or 9 completed levels, while 4
  // leaves remainder 1 and returns. The check above keeps the divisor positive.
  if (game->saveData->levelsCompleted % interstitialEveryLevels != 0) return;
  if (InterstitialAdsController* interstitial = InterstitialAdsController::Instance())
    interstitial->ShowInterstitial();
}

void AdPlacements::RegisterActions() {
  using Engine::EventTrigger;
  EventTrigger::RegisterAction("InitializeInterstitialAds", [](Engine::Object& target, const std::string&,
                                                               const Engine::PointerEventData&) {
    if (auto* c = ControllerOf<InterstitialAdsController>(target)) c->InitializeInterstitialAds();
  });
  EventTrigger::RegisterAction("InitializeRewardedAds", [](Engine::Object& target, const std::string&,
                                                           const Engine::PointerEventData&) {
    if (auto* c = ControllerOf<RewardedAdsController>(target)) c->InitializeRewardedAds();
  });
  EventTrigger::RegisterAction(
      "ShowInterstitial", [](Engine::Object& target, const std::string&, const Engine::PointerEventData&) {
        if (auto* c = ControllerOf<InterstitialAdsController>(target)) c->ShowInterstitial();
      });
  EventTrigger::RegisterAction(
      "ShowRewardedAd", [](Engine::Object& target, const std::string&, const Engine::PointerEventData&) {
        if (auto* c = ControllerOf<RewardedAdsController>(target)) c->ShowRewardedAd();
      });
}

}  // namespace Mossbank::Galeway
