#include "app/game_startup.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/game_registration.h"
#include "app/headless_loop.h"
#include "app/session/game_session.h"
#include "platform/app/application.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"

namespace GalewayApp {
namespace {

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested.store(true, std::memory_order_relaxed); }

// Removes the console sink however the run ends.
class ConsoleLog {
 public:
  explicit ConsoleLog(Engine::LogLevel level) {
    Engine::Log::SetMinimumLevel(level);
    Engine::Log::AddSink(&_sink);
  }
  ~ConsoleLog() { Engine::Log::RemoveSink(&_sink); }
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

 private:
  Engine::ConsoleLogSink _sink;
};

// The settings file, then the --setting overrides; false when an override is bad.
bool LoadBuildSettings(const CommandLineOptions& options) {
  std::optional<Engine::BuildSettings> settings = Engine::BuildSettings::LoadFile(SettingsFilePath(options));
  if (settings && !options.settingOverrides.empty()) {
    std::map<std::string, std::string> overrides;
    for (const std::string& entry : options.settingOverrides) {
      std::size_t equals = entry.find('=');
      overrides[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    if (!settings->ApplyOverrides(overrides)) return false;
  }
  // Without settings the game still runs; whatever needs them reports it.
  Engine::BuildSettings::SetCurrent(std::move(settings));
  return true;
}

}  // namespace

GalewayApp::SessionOptions SessionOptionsOf(const CommandLineOptions& options) {
  GalewayApp::SessionOptions session;
  session.headless = options.headless;
  session.autoplay = options.autoplay;
  session.levelLimit = options.levels.value_or(0);
  session.reportPath = options.reportPath;
  return session;
}

int RunGame(const CommandLineOptions& options) {
  ConsoleLog log(options.logLevel);
  RegisterGame();
  Engine::Random::Global().InitState(options.seed.value_or(kDefaultSeed));
  Engine::Application::SetAssetsPath(options.assetsPath);
  Engine::Application::SetPersistentDataPath(options.dataDir);
  if (!LoadBuildSettings(options)) return kExitUsageError;
  GalewayApp::GameSession::Begin(SessionOptionsOf(options));
  // An empty report from the start: a run that ends before any level still leaves a valid file.
  if (!GalewayApp::GameSession::WriteReport()) return kExitFailure;

  if (!options.headless)
    std::fputs("galeway: windowed mode is not available yet; running headless\n", stderr);

  Engine::Runtime runtime;
  Engine::AssetStore assets(options.assetsPath);
  std::string buildList =
      (std::filesystem::path(options.assetsPath) / "settings" / "build_scenes.json").string();
  if (!Engine::SceneManager::LoadBuildList(buildList)) return kExitFailure;
  if (Engine::SceneManager::SceneCountInBuildSettings() == 0) {
    Engine::Log::Error("The build list \"{0}\" names no scene to start with", buildList);
    return kExitFailure;
  }
  Engine::Log::Info("Galeway {0}", Engine::Application::Version());
  GalewayApp::GameSession::RunStartupHooks();
  if (!Engine::SceneManager::LoadScene(0, Engine::SceneLoadMode::Single).IsValid()) return kExitFailure;

  g_stopRequested.store(false);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  HeadlessLoopSettings loop;
  loop.frames = options.frames;
  loop.maxFrames = options.maxFrames;
  loop.stopRequested = &g_stopRequested;
  HeadlessLoopResult result = RunHeadlessLoop(runtime, loop);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (result.end == HeadlessLoopEnd::FrameLimitReached) {
    std::fprintf(stderr, "galeway: the game did not quit within the frame limit of %d frames\n",
                 *options.maxFrames);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace GalewayApp
