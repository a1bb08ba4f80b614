#pragma once
// One launch of the game, set up the way the executable does it, with the autoplay bot playing:
// shared by the game benchmarks and the steady-frame allocation test.

#include <cstdint>
#include <filesystem>
#include <string>

#include "ai/ai_manager.h"
#include "app/game_registration.h"
#include "app/session/game_session.h"
#include "platform/app/application.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"
#include "race/level_data.h"
#include "shell/game_data.h"

namespace GalewaySupport {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kSafetyFrames = 60 * 600;

inline std::string Assets() { return std::string(GALEWAY_SOURCE_DIR "/assets"); }

// Counts log lines, so frames that logged can be told from quiet ones.
class CountingSink final : public Engine::LogSink {
 public:
  void Write(const Engine::LogRecord&) override { ++lines; }
  std::uint64_t lines = 0;
};

// One launch of the game, set up the way the executable does it, with the bot playing.
class HeadlessGame {
 public:
  explicit HeadlessGame(int numAi = 7, const std::string& dataDirName = "galeway_game_bench",
                        const std::string& reportPath = {})
      : _numAi(numAi) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    Engine::Log::AddSink(&sink);
    Engine::Random::Global().InitState(1);
    Engine::ParticleSystem::SetParticleSimulation(false);
    Engine::Application::SetAssetsPath(Assets());
    _dataDir = std::filesystem::temp_directory_path() / dataDirName;
    std::filesystem::create_directories(_dataDir);
    std::filesystem::remove(_dataDir / "progress.sav");
    Engine::Application::SetPersistentDataPath(_dataDir.string());
    Engine::BuildSettings::SetCurrent(
        Engine::BuildSettings::LoadFile(Assets() + "/settings/build_settings.json"));
    GalewayApp::SessionOptions options;
    options.headless = true;
    options.autoplay = true;
    options.reportPath = reportPath;
    GalewayApp::RegisterGame();
    GalewayApp::GameSession::Begin(options);
    GalewayApp::GameSession::OpenReport();
    Engine::SceneManager::LoadBuildList(Assets() + "/settings/build_scenes.json");
    GalewayApp::GameSession::RunStartupHooks();
    Engine::SceneManager::LoadScene(0, Engine::SceneLoadMode::Single);
  }
  ~HeadlessGame() { Engine::Log::RemoveSink(&sink); }

  Mossbank::Galeway::LevelData* Level() const {
    Mossbank::Galeway::GameData* game = Mossbank::Galeway::GameData::instance.Get();
    return game ? game->levelData.get() : nullptr;
  }
  bool Racing() const {
    const Mossbank::Galeway::LevelData* level = Level();
    return level && level->isPlaying && !level->levelCompleted && !level->isFailed;
  }
  bool Ended() const {
    const Mossbank::Galeway::LevelData* level = Level();
    return level && (level->levelCompleted || level->isFailed);
  }

  void Frame() {
    // The level's AI manager is there as soon as its scene is; the racers are spawned a few frames
    // later, once the track is built.
    if (!_aiSet) {
      if (auto* ai = Mossbank::Galeway::AiManager::Instance()) {
        ai->numAi = _numAi;
        ai->startColumns = startColumns;
        _aiSet = true;
      }
    }
    runtime.RunFrame(kFrame);
    ++frames;
  }
  // Runs until the race is on and has run for warmUp seconds; false when it never got there.
  bool RaceFor(float warmUp) {
    while (!Racing() && frames < kSafetyFrames) Frame();
    for (int i = 0; i < static_cast<int>(warmUp / kFrame) && Racing(); ++i) Frame();
    return Racing();
  }

  Engine::Runtime runtime;
  Engine::AssetStore store{Assets()};
  CountingSink sink;
  std::int64_t frames = 0;
  int startColumns = 1;  // the AI manager's, set before the racers are spawned

 private:
  int _numAi;
  bool _aiSet = false;
  std::filesystem::path _dataDir;
};

}  // namespace GalewaySupport
