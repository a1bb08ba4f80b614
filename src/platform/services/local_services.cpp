/*
 * Plays the part of the ad, analytics, attribution, social and review SDKs inside the game. A call
 * changes the service's state and posts a closure with a delay to the one ServiceQueue they share;
 * FrameSystem runs the due closures during the input step, and these finish the work and raise the
 * callbacks. Analytics events also go to the EventsFile. LocalServices owns the queue, the file
 * and the services, and each interface's Current() leads to its member there. The closures hold
 * plain pointers to the services, so the queue must not run them once the services are gone.
 */
#include "platform/services/local_services.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/clock/wall_clock.h"
#include "platform/core/engine_system.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Engine {
namespace {

constexpr const char* kNetworkName = "Local Network";
constexpr double kImpressionRevenue = 0.002;

// Without build settings the defaults of LocalServices apply.
BuildSettings::LocalServices SettingsInForce() {
  const BuildSettings* settings = BuildSettings::Current();
  return settings ? settings->Services() : BuildSettings::LocalServices{};
}

std::string_view KindName(AdKind kind) {
  return kind == AdKind::Interstitial ? "interstitial" : "rewarded ad";
}

}  // namespace

std::string_view ToString(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::None:
      return "None";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NotInitialized:
      return "NotInitialized";
    case AdErrorCode::InvalidSdkKey:
      return "InvalidSdkKey";
    case AdErrorCode::NotReady:
      return "NotReady";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Unknown";
}

std::string_view ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::RequestFailed:
      return "RequestFailed";
    case ReviewErrorCode::LaunchFailed:
      return "LaunchFailed";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
  }
  return "Unknown";
}

// ------------------------------------------------------------------------------------------------
// Ads

LocalAdMediation::LocalAdMediation(ServiceQueue& queue, const BuildSettings::LocalServices& settings)
    : _queue(queue), _settings(settings), _random(settings.serviceSeed) {}

void LocalAdMediation::SetSdkKey(std::string_view key) { _sdkKey = key; }
void LocalAdMediation::SetUserId(std::string_view userId) { _userId = userId; }

void LocalAdMediation::Verbose(std::string_view message, AdKind kind) const {
  // Never the ad unit id or the key: they are the account's.
  if (_verbose) Log::Info("Ad mediation: {0} {1}.", KindName(kind), message);
}

void LocalAdMediation::InitializeSdk() {
  // A repeated call, during the start or after it, posts nothing, so onSdkInitialized is raised
  // once.
  if (_initializing || _initialized) return;
  _initializing = true;
  // Kept so that a Load made during the start can work out how long is left.
  _initializedAt = _queue.Now() + _settings.serviceLatency;
  _queue.Post(_settings.serviceLatency, [this] {
    // The flags change before the event is raised, so a handler already sees IsInitialized() as
    // true and its loads do not wait.
    _initializing = false;
    _initialized = true;
    if (_verbose) Log::Info("Ad mediation: initialized.");
    onSdkInitialized.Raise();
  });
}

// Finds or creates the slot. The kind is part of the match, so one id used for both kinds has two
// slots. The reference points into _slots and dies when the vector grows: do not use it after
// raising an event, since a handler may load another ad unit.
LocalAdMediation::Slot& LocalAdMediation::SlotFor(AdKind kind, std::string_view adUnitId) {
  for (Slot& slot : _slots)
    if (slot.kind == kind && slot.adUnitId == adUnitId) return slot;
  _slots.push_back({kind, std::string(adUnitId)});
  return _slots.back();
}

// Unlike SlotFor this never adds a slot, so IsReady can stay const; an unknown ad unit gives null.
const LocalAdMediation::Slot* LocalAdMediation::FindSlot(AdKind kind, std::string_view adUnitId) const {
  for (const Slot& slot : _slots)
    if (slot.kind == kind && slot.adUnitId == adUnitId) return &slot;
  return nullptr;
}

AdInfo LocalAdMediation::InfoFor(const std::string& adUnitId) const {
  return AdInfo{adUnitId, kNetworkName, kImpressionRevenue};
}

void LocalAdMediation::Load(AdKind kind, std::string_view adUnitId) {
  std::string id(adUnitId);
  // Raised for every request, including those dropped or answered at once below. It comes before
  // the slot lookup because a handler could add slots and move them.
  onLoadRequested.Raise(kind, id);
  Slot& slot = SlotFor(kind, adUnitId);
  // One load at a time per ad unit, as the SDK does; a loaded ad stays until shown.
  if (slot.state == SlotState::Loading || slot.state == SlotState::Showing) return;
  if (slot.state == SlotState::Loaded) {
    // The loaded ad is announced again through the queue, without a new random draw.
    _queue.Post(0.0f, [this, kind, id] { Callbacks(kind).onLoaded.Raise(id, InfoFor(id)); });
    return;
  }
  slot.state = SlotState::Loading;
  Verbose("loading", kind);
  // A load asked for while the SDK starts waits for the start.
  const double wait = _initializing ? std::max(0.0, _initializedAt - _queue.Now()) : 0.0;
  _queue.Post(static_cast<float>(wait) + _settings.adLoadLatency, [this, kind, id] {
    // Looked up afresh, because _slots may have grown since the request.
    Slot& loading = SlotFor(kind, id);
    AdError error;
    // The order matters for repeatable runs: a random number is drawn only once the SDK is started
    // and the key has the right length. With a fill rate of 0.8, a draw of 0.3 loads and one of
    // 0.9 gives NoFill.
    if (!_initialized) {
      error = {AdErrorCode::NotInitialized, "The SDK is not initialized."};
    } else if (_sdkKey.size() != BuildSettings::kAdSdkKeyLength) {
      error = {AdErrorCode::InvalidSdkKey, "The SDK key is not valid."};
    } else if (_random.Value() >= _settings.adFillRate) {
      error = {AdErrorCode::NoFill, "No ad to show."};
    }
    if (error.code == AdErrorCode::None) {
      loading.state = SlotState::Loaded;
      Verbose("loaded", kind);
      Callbacks(kind).onLoaded.Raise(id, InfoFor(id));
    } else {
      // Back to Empty before the callback, so a handler may call Load again straight away; left at
      // Loading, that retry would be dropped.
      loading.state = SlotState::Empty;
      if (_verbose)
        Log::Info("Ad mediation: {0} failed to load ({1}).", KindName(kind), ToString(error.code));
      Callbacks(kind).onLoadFailed.Raise(id, error);
    }
  });
}

bool LocalAdMediation::IsReady(AdKind kind, std::string_view adUnitId) const {
  const Slot* slot = FindSlot(kind, adUnitId);
  // While any ad is on screen no ad unit counts as ready, even one that is loaded.
  return slot && slot->state == SlotState::Loaded && !_showing.active;
}

void LocalAdMediation::Show(AdKind kind, std::string_view adUnitId) {
  std::string id(adUnitId);
  Slot& slot = SlotFor(kind, adUnitId);
  // The tests stop at the first true one, so the display failure is drawn only for a loaded ad
  // with nothing else on screen.
  bool fails =
      slot.state != SlotState::Loaded || _showing.active || _random.Value() < _settings.adDisplayFailRate;
  if (fails) {
    AdError error = slot.state != SlotState::Loaded || _showing.active
                        ? AdError{AdErrorCode::NotReady, "No ad is ready to show."}
                        : AdError{AdErrorCode::DisplayFailed, "The ad could not be shown."};
    // An ad that failed to display is used up and must be loaded again. One refused because
    // another ad is showing stays loaded.
    if (slot.state == SlotState::Loaded && !_showing.active) slot.state = SlotState::Empty;
    Verbose("failed to show", kind);
    _queue.Post(0.0f,
                [this, kind, id, error] { Callbacks(kind).onDisplayFailed.Raise(id, error, InfoFor(id)); });
    return;
  }
  slot.state = SlotState::Showing;
  _showing.active = true;
  _showing.kind = kind;
  _showing.adUnitId = id;
  // Ties the timer below to this showing. If showing 4 is closed early and showing 5 opens, the
  // timer of 4 finds generation 5 and leaves the new ad alone.
  std::uint64_t generation = ++_showing.generation;
  Verbose("shown", kind);
  onViewOpened.Raise(kind);
  // Revenue is reported for rewarded ads only, right after the displayed callback.
  _queue.Post(0.0f, [this, kind, id] {
    Callbacks(kind).onDisplayed.Raise(id, InfoFor(id));
    if (kind == AdKind::Rewarded) Callbacks(kind).onRevenuePaid.Raise(id, InfoFor(id));
  });
  _queue.Post(_settings.adShowSeconds, [this, generation] {
    if (_showing.active && _showing.generation == generation) EndShow(true);
  });
}

// Shared end of a showing: the timer passes true, CloseShownAd passes false. Only a rewarded ad
// watched to the end gives a reward.
void LocalAdMediation::EndShow(bool watchedToEnd) {
  if (!_showing.active) return;
  _showing.active = false;
  // Copied because a handler of onViewClosed may show another ad, which overwrites _showing before
  // the closure is posted.
  AdKind kind = _showing.kind;
  std::string id = _showing.adUnitId;
  SlotFor(kind, id).state = SlotState::Empty;
  Verbose("closed", kind);
  onViewClosed.Raise();
  _queue.Post(0.0f, [this, kind, id, watchedToEnd] {
    // The reward comes before the hidden callback, so a game that reacts to the ad closing already
    // knows whether it was earned.
    if (kind == AdKind::Rewarded && watchedToEnd)
      Callbacks(kind).onReceivedReward.Raise(id, AdReward{"reward", 1}, InfoFor(id));
    Callbacks(kind).onHidden.Raise(id, InfoFor(id));
  });
}

void LocalAdMediation::CloseShownAd() { EndShow(false); }

void LocalAdMediation::ClickShownAd() {
  // A tap with no ad on screen is ignored. A tap on a shown ad only reports the click; the ad
  // stays open.
  if (!_showing.active) return;
  AdKind kind = _showing.kind;
  std::string id = _showing.adUnitId;
  _queue.Post(0.0f, [this, kind, id] { Callbacks(kind).onClicked.Raise(id, InfoFor(id)); });
}

// ------------------------------------------------------------------------------------------------
// Analytics

void LocalAnalytics::Initialize() {
  if (_initializing || _initialized) return;
  _initializing = true;
  // Recorded once, since repeated calls return above. It stays in the buffer until a later flush.
  _events.Append("analytics_initialize", {}, Clock::NowTicksLocal());
  _queue.Post(0.0f, [this] {
    _initializing = false;
    _initialized = true;
  });
}

// Only buffered, like a level start; the next level end, game end or the closing of the events
// file writes it out. Events are taken whether or not Initialize was called.
void LocalAnalytics::GameStarted() { _events.Append("game_start", {}, Clock::NowTicksLocal()); }

void LocalAnalytics::LevelStarted(int level, int attempt) {
  _events.Append("level_start", {{"level", level}, {"attempt", attempt}}, Clock::NowTicksLocal());
}

void LocalAnalytics::LevelCompleted(int level, int attempt) {
  _events.Append("level_complete", {{"level", level}, {"attempt", attempt}}, Clock::NowTicksLocal());
  // Hands over everything buffered so far, so the level's start is written along with its end.
  _events.Flush();
}

void LocalAnalytics::LevelFailed(int level, int attempt) {
  _events.Append("level_fail", {{"level", level}, {"attempt", attempt}}, Clock::NowTicksLocal());
  _events.Flush();
}

void LocalAnalytics::GameEnded() {
  _events.Append("game_end", {}, Clock::NowTicksLocal());
  _events.Flush();
}

// ------------------------------------------------------------------------------------------------
// Attribution

bool LocalAttribution::Start(const AttributionConfig& config) {
  // The host and the token are checked on each call, so a second Start without a live host returns
  // false even though the SDK is running.
  if (!FindFirstOfType<AttributionHost>()) {
    Log::Error("The attribution SDK cannot start without its host component on a scene object.");
    return false;
  }
  if (config.appToken.empty()) {
    Log::Error("The attribution SDK cannot start without an app token.");
    return false;
  }
  // A repeated call succeeds but keeps the first configuration. True means the start was accepted;
  // IsStarted() follows after the latency.
  if (_starting || _started) return true;
  _config = config;
  _starting = true;
  _queue.Post(_settings.serviceLatency, [this] {
    _starting = false;
    _started = true;
  });
  return true;
}

// ------------------------------------------------------------------------------------------------
// Social

void LocalSocialSdk::Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) {
  // Replaced even when the call is otherwise ignored. The onInitialized of such a repeated call is
  // dropped.
  _onHideGame = std::move(onHideGame);
  if (_initializing || _initialized) return;
  _initializing = true;
  _queue.Post(_settings.serviceLatency, [this, done = std::move(onInitialized)] {
    _initializing = false;
    // The callback runs on failure too, so callers must ask IsInitialized(). After a failure both
    // flags are false and Initialize can be tried again.
    _initialized = _settings.socialInitSucceeds;
    if (done) done();
  });
}

void LocalSocialSdk::CoverGame(bool covered) {
  // The callback takes whether the game is shown, hence the reversal: CoverGame(true) passes
  // false. It is read when the closure runs, so the handler set last is the one called.
  _queue.Post(0.0f, [this, covered] {
    if (_onHideGame) _onHideGame(!covered);
  });
}

// ------------------------------------------------------------------------------------------------
// Store review

namespace {

// Hands out operations that the queue finishes later. The closures share ownership of the
// operation and never capture the manager, so a caller may drop either while a request is pending;
// the store itself must outlive the manager.
class LocalReviewManager final : public ReviewManager {
 public:
  explicit LocalReviewManager(LocalStoreReview& store) : _store(store) {}

  std::shared_ptr<const ReviewOperation> RequestReviewFlow() override {
    auto operation = std::make_shared<ReviewOperation>();
    // Decided at the request; a later SetOutcome does not change an operation already under way.
    const bool fails = _store.Settings().reviewOutcome == BuildSettings::ReviewOutcome::RequestError;
    _store.Queue().Post(_store.Settings().serviceLatency, [operation, fails] {
      if (fails)
        operation->Finish(ReviewErrorCode::RequestFailed);
      else
        operation->Finish(ReviewErrorCode::NoError, std::make_shared<ReviewInfo>(ReviewInfo{"local-review"}));
    });
    return operation;
  }

  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info) override {
    auto operation = std::make_shared<ReviewOperation>();
    const BuildSettings::LocalServices& settings = _store.Settings();
    // A null info is refused before the configured outcome is looked at.
    if (!info) {
      _store.Queue().Post(0.0f, [operation] { operation->Finish(ReviewErrorCode::InvalidRequest); });
      return operation;
    }
    if (settings.reviewOutcome == BuildSettings::ReviewOutcome::LaunchError) {
      _store.Queue().Post(settings.serviceLatency,
                          [operation] { operation->Finish(ReviewErrorCode::LaunchFailed); });
      return operation;
    }
    // The flow ends when the store's prompt closes; it says nothing of what the person chose.
    LocalStoreReview* store = &_store;
    // With a latency of 0.5 and adShowSeconds of 2, the prompt opens after 0.5 and closes after
    // 2.5, when the operation also finishes.
    store->Queue().Post(settings.serviceLatency, [store] { store->onPromptOpened.Raise(); });
    store->Queue().Post(settings.serviceLatency + settings.adShowSeconds, [store, operation] {
      store->onPromptClosed.Raise();
      operation->Finish(ReviewErrorCode::NoError);
    });
    return operation;
  }

 private:
  LocalStoreReview& _store;
};

}  // namespace

std::unique_ptr<ReviewManager> LocalStoreReview::CreateManager() {
  return std::make_unique<LocalReviewManager>(*this);
}

// ------------------------------------------------------------------------------------------------
// The set

class LocalServices::FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(ServiceQueue& queue) : _queue(queue) {}
  // Ahead of the other input systems: callbacks land before anything reads this frame's input.
  int Order() const override { return -100; }
  // Uses the same unscaledTime that the constructor gives the queue, so delays are measured on one
  // clock.
  void OnInput() override { _queue.RunDue(Runtime::Current().Time().unscaledTime); }

 private:
  ServiceQueue& _queue;
};

// Members are built in the order of their declaration: _settings first, as the others read it,
// then the queue and the events file that the services refer to. The services keep their own
// copies of the settings, so changing the fill rate or the review outcome affects only that
// service.
LocalServices::LocalServices()
    : _settings(SettingsInForce()),
      _events(Application::PersistentDataPath() + "/" + kAnalyticsEventsFileName,
              _settings.analyticsFileLimit),
      _ads(_queue, _settings),
      _analytics(_queue, _events),
      _attribution(_queue, _settings),
      _social(_queue, _settings),
      _review(_queue, _settings),
      _frameSystem(std::make_unique<FrameSystem>(_queue)) {
  Runtime& runtime = Runtime::Current();
  // Nothing is posted yet, so no callback runs; this gives the queue the runtime's time before the
  // first delay is counted from it.
  _queue.RunDue(runtime.Time().unscaledTime);
  runtime.AddSystem(_frameSystem.get());
}

LocalServices::~LocalServices() {
  // The runtime holds a bare pointer to the frame system, so it is taken out before the member is
  // destroyed. The runtime itself may already be gone, hence TryCurrent.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(_frameSystem.get());
}

LocalServices& LocalServices::Get() { return Runtime::Current().Service<LocalServices>(); }

AdMediation& AdMediation::Current() { return LocalServices::Get().Ads(); }
// Both analytics interfaces lead to the same LocalAnalytics object, and so to the same events
// file.
GameAnalytics& GameAnalytics::Current() { return LocalServices::Get().Analytics(); }
PublisherAnalytics& PublisherAnalytics::Current() { return LocalServices::Get().Analytics(); }
Attribution& Attribution::Current() { return LocalServices::Get().AttributionSdk(); }
SocialSdk& SocialSdk::Current() { return LocalServices::Get().Social(); }
StoreReview& StoreReview::Current() { return LocalServices::Get().Review(); }

}  // namespace Engine
