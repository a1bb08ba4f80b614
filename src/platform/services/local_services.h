#pragma once
// Local stand-ins of the outside services that keep each SDK's contract: asynchronous starts,
// callbacks on the main thread in the frame loop, loads that fail by a seeded fill rate after a
// latency, ads that are shown for a while and closed, operations with error codes. They behave as
// the build settings say (BuildSettings::LocalServices) and draw from a random stream of their own,
// so they never change the game's. One set per runtime, made on first use.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/math/random.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/events_file.h"
#include "platform/services/service_queue.h"
#include "platform/services/social_sdk.h"
#include "platform/services/store_review.h"
#include "platform/settings/build_settings.h"

namespace Engine {

class LocalAdMediation final : public AdMediation {
 public:
  LocalAdMediation(ServiceQueue& queue, const BuildSettings::LocalServices& settings);

  void SetSdkKey(std::string_view key) override;
  void SetUserId(std::string_view userId) override;
  void SetVerboseLogging(bool verbose) override { _verbose = verbose; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return _initialized; }
  void Load(AdKind kind, std::string_view adUnitId) override;
  bool IsReady(AdKind kind, std::string_view adUnitId) const override;
  void Show(AdKind kind, std::string_view adUnitId) override;

  // Raised as each load request arrives (tests time the retries by it).
  Event<AdKind, const std::string&> onLoadRequested;
  // A shown ad's view: raised when it opens (with its kind) and when it closes.
  Event<AdKind> onViewOpened;
  Event<> onViewClosed;
  // The person closes the shown ad (its view's close button) before its time is up: no reward.
  void CloseShownAd();
  // The person taps the shown ad.
  void ClickShownAd();
  bool IsShowing() const { return _showing.active; }

  const std::string& UserId() const { return _userId; }
  bool VerboseLogging() const { return _verbose; }
  // Changes the fill rate from now on.
  void SetFillRate(float fillRate) { _settings.adFillRate = fillRate; }
  void SetDisplayFailRate(float rate) { _settings.adDisplayFailRate = rate; }

 private:
  enum class SlotState : std::uint8_t { Empty, Loading, Loaded, Showing };
  struct Slot {
    AdKind kind;
    std::string adUnitId;
    SlotState state = SlotState::Empty;
  };
  struct Showing {
    bool active = false;
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    std::uint64_t generation = 0;
  };
  Slot& SlotFor(AdKind kind, std::string_view adUnitId);
  const Slot* FindSlot(AdKind kind, std::string_view adUnitId) const;
  AdInfo InfoFor(const std::string& adUnitId) const;
  void EndShow(bool watchedToEnd);
  void Verbose(std::string_view message, AdKind kind) const;

  ServiceQueue& _queue;
  BuildSettings::LocalServices _settings;
  Random _random;
  std::string _sdkKey;
  std::string _userId;
  bool _verbose = false;
  bool _initializing = false;
  bool _initialized = false;
  double _initializedAt = 0.0;
  std::vector<Slot> _slots;
  Showing _showing;
};

class LocalAnalytics final : public GameAnalytics, public PublisherAnalytics {
 public:
  LocalAnalytics(ServiceQueue& queue, EventsFile& events) : _queue(queue), _events(events) {}

  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }

  void GameStarted() override;
  void LevelStarted(int level, int attempt) override;
  void LevelCompleted(int level, int attempt) override;
  void LevelFailed(int level, int attempt) override;
  void GameEnded() override;
  void HideDebugger() override { _debuggerShown = false; }
  bool IsDebuggerShown() const override { return _debuggerShown; }

 private:
  ServiceQueue& _queue;
  EventsFile& _events;
  bool _initializing = false;
  bool _initialized = false;
  bool _debuggerShown = true;
};

class LocalAttribution final : public Attribution {
 public:
  explicit LocalAttribution(ServiceQueue& queue, const BuildSettings::LocalServices& settings)
      : _queue(queue), _settings(settings) {}
  bool Start(const AttributionConfig& config) override;
  bool IsStarted() const override { return _started; }
  const AttributionConfig& Config() const { return _config; }

 private:
  ServiceQueue& _queue;
  BuildSettings::LocalServices _settings;
  AttributionConfig _config;
  bool _starting = false;
  bool _started = false;
};

class LocalSocialSdk final : public SocialSdk {
 public:
  LocalSocialSdk(ServiceQueue& queue, const BuildSettings::LocalServices& settings)
      : _queue(queue), _settings(settings) {}
  bool IsInitialized() const override { return _initialized; }
  void Initialize(std::function<void()> onInitialized,
                  std::function<void(bool isGameShown)> onHideGame) override;
  void ActivateApp() override { _activated = true; }
  bool IsAppActivated() const override { return _activated; }

  // The SDK's own screens open over the game or close again: the hide-game callback follows.
  void CoverGame(bool covered);

 private:
  ServiceQueue& _queue;
  BuildSettings::LocalServices _settings;
  std::function<void(bool)> _onHideGame;
  bool _initializing = false;
  bool _initialized = false;
  bool _activated = false;
};

class LocalStoreReview final : public StoreReview {
 public:
  LocalStoreReview(ServiceQueue& queue, const BuildSettings::LocalServices& settings)
      : _queue(queue), _settings(settings) {}
  std::unique_ptr<ReviewManager> CreateManager() override;

  // The store's review prompt over the game while a successful launch runs.
  Event<> onPromptOpened;
  Event<> onPromptClosed;
  void SetOutcome(BuildSettings::ReviewOutcome outcome) { _settings.reviewOutcome = outcome; }
  const BuildSettings::LocalServices& Settings() const { return _settings; }
  ServiceQueue& Queue() { return _queue; }

 private:
  ServiceQueue& _queue;
  BuildSettings::LocalServices _settings;
};

// The set of local services of a runtime and the frame hook that delivers their callbacks.
class LocalServices final : public RuntimeService {
 public:
  LocalServices();
  ~LocalServices() override;

  static LocalServices& Get();

  ServiceQueue& Queue() { return _queue; }
  EventsFile& Events() { return _events; }
  LocalAdMediation& Ads() { return _ads; }
  LocalAnalytics& Analytics() { return _analytics; }
  LocalAttribution& AttributionSdk() { return _attribution; }
  LocalSocialSdk& Social() { return _social; }
  LocalStoreReview& Review() { return _review; }

 private:
  class FrameSystem;
  BuildSettings::LocalServices _settings;
  ServiceQueue _queue;
  EventsFile _events;
  LocalAdMediation _ads;
  LocalAnalytics _analytics;
  LocalAttribution _attribution;
  LocalSocialSdk _social;
  LocalStoreReview _review;
  std::unique_ptr<FrameSystem> _frameSystem;
};

}  // namespace Engine
