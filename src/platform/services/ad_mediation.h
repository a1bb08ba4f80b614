#pragma once
// The ad mediation SDK as the game calls it: set up, then per ad unit id load, ask whether ready and
// show interstitial and rewarded ads. Results come back later as callbacks on the main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/events/event.h"

namespace Engine {

enum class AdKind : std::uint8_t { Interstitial = 0, Rewarded = 1 };

enum class AdErrorCode : std::int32_t {
  None = 0,
  NoFill = 204,
  NotInitialized = -1,
  InvalidSdkKey = -2,
  NotReady = -3,
  DisplayFailed = -4,
};
std::string_view ToString(AdErrorCode code);

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  double revenue = 0.0;  // this impression's revenue, in the account's currency
};

struct AdError {
  AdErrorCode code = AdErrorCode::None;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// One ad kind's callbacks, each with the ad unit id first.
struct AdCallbacks {
  Event<const std::string&, const AdInfo&> onLoaded;
  Event<const std::string&, const AdError&> onLoadFailed;
  Event<const std::string&, const AdInfo&> onDisplayed;
  Event<const std::string&, const AdInfo&> onClicked;
  Event<const std::string&, const AdInfo&> onHidden;
  Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
  // Rewarded ads only.
  Event<const std::string&, const AdInfo&> onRevenuePaid;
  Event<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  Event<> onSdkInitialized;
  AdCallbacks interstitial;
  AdCallbacks rewarded;
  AdCallbacks& Callbacks(AdKind kind) { return kind == AdKind::Interstitial ? interstitial : rewarded; }

  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  // Starts the SDK; onSdkInitialized follows later.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  // The loaded or the load-failed callback follows later.
  virtual void Load(AdKind kind, std::string_view adUnitId) = 0;
  virtual bool IsReady(AdKind kind, std::string_view adUnitId) const = 0;
  // The displayed callback, then hidden when the ad is closed; or display failed.
  virtual void Show(AdKind kind, std::string_view adUnitId) = 0;

  // The SDK of the current runtime.
  static AdMediation& Current();
};

}  // namespace Engine
