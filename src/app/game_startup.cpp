#include "app/game_startup.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/game_registration.h"
#include "app/headless_loop.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_session.h"
#include "app/screenshot.h"
#include "app/screenshot_moment.h"
#include "app/session/game_session.h"
#include "app/window_loop.h"
#include "platform/app/application.h"
#include "platform/app/run_summary.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "platform/particles/particle_system.h"
#include "platform/render/visibility_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"
#include "platform/storage/directory_lock.h"
#include "platform/ui/ui_screen.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace GalewayApp {
namespace {

constexpr const char* kLockFileName = "galeway.lock";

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

// The settings file, then the --setting overrides; false when either is bad (the reason is logged).
// Without them no progress could be saved, so the run does not start.
bool LoadBuildSettings(const CommandLineOptions& options) {
  std::optional<Engine::BuildSettings> settings = Engine::BuildSettings::LoadFile(SettingsFilePath(options));
  if (!settings) return false;
  if (!options.settingOverrides.empty()) {
    std::map<std::string, std::string> overrides;
    for (const std::string& entry : options.settingOverrides) {
      std::size_t equals = entry.find('=');
      overrides[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    if (!settings->ApplyOverrides(overrides)) return false;
  }
  Engine::BuildSettings::SetCurrent(std::move(settings));
  return true;
}

// Holds the data directory for this run. A directory that cannot be made or written is said once
// and the run goes on (it cannot save); false only when another run holds it.
bool LockDataDirectory(Engine::FileStorage::DirectoryLock& lock) {
  // Makes the directory, or logs once why it cannot.
  const std::string directory = Engine::Application::PersistentDataPath();
  std::error_code ignored;
  if (!std::filesystem::is_directory(directory, ignored)) return true;
  std::string error;
  switch (lock.Acquire(directory, kLockFileName, error)) {
    case Engine::FileStorage::DirectoryLock::Result::Locked:
      return true;
    case Engine::FileStorage::DirectoryLock::Result::HeldElsewhere:
      std::fprintf(stderr, "galeway: another galeway is running with the data directory \"%s\"\n",
                   directory.c_str());
      return false;
    case Engine::FileStorage::DirectoryLock::Result::Failed:
      Engine::Log::Error(
          "The persistent data directory \"{0}\" cannot be written, so progress cannot be saved: {1}",
          directory, error);
      return true;
  }
  return true;
}

void SetStopSignals(void (*handler)(int)) {
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
  std::signal(SIGHUP, handler);
}

// One line per ended level, where a person who ran the command looks.
void PrintSummary(const CommandLineOptions& options) {
  std::FILE* out = options.reportPath == "-" ? stderr : stdout;
  Engine::RunSummary::Print(out);
}

// A replay plays on a copy of the data directory, so reproducing a reported run never overwrites
// the progress it started from.
class ReplayDataDirectory {
 public:
  ~ReplayDataDirectory() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }

  bool CopyFrom(const std::string& source, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = ".";
    for (unsigned attempt = 0; attempt < 100 && _path.empty(); ++attempt) {
      const fs::path candidate =
          base / ("galeway-replay-" + std::to_string(std::random_device{}()) + "-" + std::to_string(attempt));
      if (fs::create_directory(candidate, ec)) _path = candidate;
    }
    if (_path.empty()) {
      error = "no scratch directory to play it in";
      return false;
    }
    if (fs::exists(source, ec)) {
      fs::copy(source, _path, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      if (ec) {
        error = "cannot copy the data directory (" + ec.message() + ")";
        return false;
      }
    }
    return true;
  }

  std::string Path() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

}  // namespace

GalewayApp::SessionOptions SessionOptionsOf(const CommandLineOptions& options) {
  GalewayApp::SessionOptions session;
  session.headless = options.headless;
  session.autoplay = options.autoplay;
  session.levelLimit = options.levels.value_or(0);
  session.reportPath = options.reportPath;
  session.playerTracePath = options.playerTracePath;
  return session;
}

int RunGame(const CommandLineOptions& given) {
  ConsoleLog log(given.logLevel);
  // A replay brings the run's seed, screen and level limit with it, and plays in place of the bot.
  CommandLineOptions options = given;
  std::unique_ptr<ReplayPlayback> playback;
  ReplayDataDirectory replayData;
  if (!options.replayPath.empty()) {
    Replay replay;
    std::string error;
    if (!LoadReplay(options.replayPath, Engine::Application::Version(), replay, error)) {
      std::fprintf(stderr, "galeway: cannot replay \"%s\": %s\n", options.replayPath.c_str(), error.c_str());
      return kExitUsageError;
    }
    options.seed = replay.seed;
    options.windowWidth = replay.screenWidth;
    options.windowHeight = replay.screenHeight;
    if (replay.levelLimit > 0) options.levels = replay.levelLimit;
    options.autoplay = false;
    playback = std::make_unique<ReplayPlayback>(std::move(replay));
    if (!replayData.CopyFrom(options.dataDir, error)) {
      std::fprintf(stderr, "galeway: cannot replay \"%s\": %s\n", options.replayPath.c_str(), error.c_str());
      return kExitFailure;
    }
    options.dataDir = replayData.Path();
  }
  RegisterGame();
  Engine::Random::Global().InitState(options.seed.value_or(kDefaultSeed));
  Engine::Application::SetAssetsPath(options.assetsPath);
  Engine::Application::SetPersistentDataPath(options.dataDir);
  const char* locale = std::getenv("LANG");
  Engine::Application::SetLanguage(options.language.empty() ? LanguageCodeOfLocale(locale ? locale : "")
                                                            : LanguageCodeOfLocale(options.language));
  // A headless run keeps time by the frame clock alone, so it must not depend on a device.
  Engine::AudioSystem::SetOutput(options.headless || options.silentAudio ? Engine::AudioOutput::Silent
                                                                         : Engine::AudioOutput::Device);
  // Nobody sees a headless run's particles unless it takes a picture: effects keep their play state
  // and times without moving particles.
  Engine::ParticleSystem::SetParticleSimulation(!options.headless || !options.screenshotPath.empty());
  if (!LoadBuildSettings(options)) return kExitUsageError;
  Engine::FileStorage::DirectoryLock lock;
  if (!LockDataDirectory(lock)) return kExitUsageError;
  GalewayApp::GameSession::Begin(SessionOptionsOf(options));
  Engine::RunSummary::Begin();
  // A report reader that went away must be a write error, not the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  // An empty report from the start: a run that ends before any level still leaves a valid file.
  if (!GalewayApp::GameSession::OpenReport()) return kExitFailure;

  // Opened before the first frame, so a machine that cannot show or render says so before the run.
  std::unique_ptr<Engine::Window> window;
  if (!options.headless) {
    Engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen;
    Engine::WindowOpenError error;
    window = Engine::Window::Open(settings, error);
    if (!window && !(error.noDisplay && !options.screenshotPath.empty())) {
      if (error.noDisplay) {
        std::fprintf(stderr, "galeway: no display to open a window on (%s); run with --headless\n",
                     error.message.c_str());
        return kExitUsageError;
      }
      std::fprintf(stderr, "galeway: %s\n", error.message.c_str());
      return kExitFailure;
    }
  }
  // Without a window the picture is rendered offscreen.
  std::unique_ptr<Screenshot> screenshot;
  if (!window && !options.screenshotPath.empty()) {
    std::string error;
    screenshot = Screenshot::Open(options.windowWidth, options.windowHeight, error);
    if (!screenshot) {
      std::fprintf(stderr, "galeway: --screenshot cannot render here: %s\n", error.c_str());
      return kExitFailure;
    }
  }

  Engine::Runtime runtime;
  // Without a window the screens are laid out for the picture's size, and pointers land where they would.
  if (!window)
    Engine::UiScreen::Get().SetSize(
        {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
  Engine::AssetStore assets(options.assetsPath);
  std::string buildList =
      (std::filesystem::path(options.assetsPath) / "settings" / "build_scenes.json").string();
  if (!Engine::SceneManager::LoadBuildList(buildList)) return kExitFailure;
  if (Engine::SceneManager::SceneCountInBuildSettings() == 0) {
    Engine::Log::Error("The build list \"{0}\" names no scene to start with", buildList);
    return kExitFailure;
  }
  Engine::Log::Info("Galeway {0}", Engine::Application::Version());
  if (const auto moment = ScreenshotMomentNamed(options.screenshotAt))
    GalewayApp::GameSession::AddStartupHook([moment] { WatchForScreenshotMoment(*moment); });
  GalewayApp::GameSession::RunStartupHooks();
  Engine::VisibilitySystem::Get().SetAspect(static_cast<float>(options.windowWidth) /
                                            static_cast<float>(options.windowHeight));
  if (!Engine::SceneManager::LoadScene(0, Engine::SceneLoadMode::Single).IsValid()) return kExitFailure;

  ReplayRecording recording;
  FrameHooks* hooks = nullptr;
  if (playback) {
    playback->Start();
    hooks = playback.get();
  } else if (!options.recordPath.empty()) {
    std::string error;
    if (!recording.Start(options.recordPath, options.seed.value_or(kDefaultSeed), options.windowWidth,
                         options.windowHeight, options.levels.value_or(0), error)) {
      std::fprintf(stderr, "galeway: --record: %s\n", error.c_str());
      return kExitFailure;
    }
    hooks = &recording;
  }

  g_stopRequested.store(false);
  SetStopSignals(RequestStop);
  bool frameLimitReached = false;
  if (window) {
    WindowLoopSettings loop;
    loop.frames = options.frames;
    loop.maxFrames = options.maxFrames;
    loop.stopRequested = &g_stopRequested;
    loop.hooks = hooks;
    frameLimitReached = RunWindowLoop(runtime, *window, Engine::SystemPacingClock(), loop).frameLimitReached;
  } else {
    HeadlessLoopSettings loop;
    loop.frames = options.frames;
    loop.maxFrames = options.maxFrames;
    loop.stopRequested = &g_stopRequested;
    loop.hooks = hooks;
    frameLimitReached = RunHeadlessLoop(runtime, loop).end == HeadlessLoopEnd::FrameLimitReached;
  }
  SetStopSignals(SIG_DFL);
  PrintSummary(options);
  int exitCode = kExitOk;
  if (!options.recordPath.empty() && !recording.Finish()) {
    std::fprintf(stderr, "galeway: the recording \"%s\" could not be written in full\n",
                 options.recordPath.c_str());
    exitCode = kExitFailure;
  }
  if (!options.screenshotPath.empty()) {
    std::string error;
    bool written = false;
    if (window) {
      WindowView source;
      DrawWindowFrame(*window, source);
      written = window->WritePng(options.screenshotPath, error);
    } else {
      written = screenshot->Write(options.screenshotPath, error);
    }
    if (!written) {
      std::fprintf(stderr, "galeway: no picture was written: %s\n", error.c_str());
      exitCode = kExitFailure;
    }
  }
  if (!Engine::RunSummary::FailureReason().empty()) {
    std::fprintf(stderr, "galeway: %s\n", Engine::RunSummary::FailureReason().c_str());
    exitCode = kExitFailure;
  }
  if (playback && !playback->Refusal().empty()) {
    std::fprintf(stderr, "galeway: %s\n", playback->Refusal().c_str());
    return kExitUsageError;
  }
  if (frameLimitReached) {
    std::fprintf(stderr, "galeway: the game did not quit within the frame limit of %d frames\n",
                 *options.maxFrames);
    exitCode = kExitFailure;
  }
  if (Engine::RunSummary::ProgressNotSaved()) {
    std::fputs("galeway: progress was not saved: the save at quit failed (see the errors above)\n", stderr);
    exitCode = kExitFailure;
  }
  return exitCode;
}

}  // namespace GalewayApp
