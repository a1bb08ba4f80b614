// The game as it runs headless, played by the autoplay bot from the bootstrap scene on:
//
//   BM_DefaultLevel        the first level from launch to its end; reports simulated seconds per
//                          wall-clock second (the aim is at least 100 on one core).
//   BM_RaceFrame/N         frames of a running race with N racers (the player and N - 1 AI racers,
//                          numAi raised); reports the frame's cost per racer.
//   BM_SteadyRaceFrame     heap allocations per race frame, counted apart for frames in which
//                          something was logged (a crash, a landing) and quiet ones, which must
//                          allocate nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/ai_manager.h"
#include "app/game_registration.h"
#include "app/session/game_session.h"
#include "counting_allocator.h"
#include "platform/app/application.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/physics/physics_allocations.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/build_settings.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "shell/game_data.h"

namespace {

using Mossbank::Galeway::GameData;
using Mossbank::Galeway::LevelData;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSafetyFrames = 60 * 600;

std::string Assets() { return std::string(GALEWAY_SOURCE_DIR) + "/assets"; }

// Counts log lines, so frames that logged can be told from quiet ones.
class CountingSink final : public Engine::LogSink {
 public:
  void Write(const Engine::LogRecord&) override { ++lines; }
  std::uint64_t lines = 0;
};

// One launch of the game, set up the way the executable does it, with the bot playing.
class HeadlessGame {
 public:
  explicit HeadlessGame(int numAi = 7) : _numAi(numAi) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
    Engine::Log::AddSink(&sink);
    Engine::Random::Global().InitState(1);
    Engine::Application::SetAssetsPath(Assets());
    _dataDir = std::filesystem::temp_directory_path() / "galeway_game_bench";
    std::filesystem::create_directories(_dataDir);
    std::filesystem::remove(_dataDir / "progress.sav");
    Engine::Application::SetPersistentDataPath(_dataDir.string());
    Engine::BuildSettings::SetCurrent(
        Engine::BuildSettings::LoadFile(Assets() + "/settings/build_settings.json"));
    GalewayApp::SessionOptions options;
    options.headless = true;
    options.autoplay = true;
    GalewayApp::RegisterGame();
    GalewayApp::GameSession::Begin(options);
    Engine::SceneManager::LoadBuildList(Assets() + "/settings/build_scenes.json");
    GalewayApp::GameSession::RunStartupHooks();
    Engine::SceneManager::LoadScene(0, Engine::SceneLoadMode::Single);
  }
  ~HeadlessGame() { Engine::Log::RemoveSink(&sink); }

  LevelData* Level() const {
    GameData* game = GameData::instance.Get();
    return game ? game->levelData.get() : nullptr;
  }
  bool Racing() const {
    const LevelData* level = Level();
    return level && level->isPlaying && !level->levelCompleted && !level->isFailed;
  }
  bool Ended() const {
    const LevelData* level = Level();
    return level && (level->levelCompleted || level->isFailed);
  }

  void Frame() {
    // The level's AI manager is there as soon as its scene is; the racers are spawned a few frames
    // later, once the track is built.
    if (!_aiSet) {
      if (auto* ai = Mossbank::Galeway::AiManager::Instance()) {
        ai->numAi = _numAi;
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

 private:
  int _numAi;
  bool _aiSet = false;
  std::filesystem::path _dataDir;
};

void BM_DefaultLevel(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  double raceSimulated = 0.0;
  double raceWall = 0.0;
  for (auto _ : state) {
    const auto launched = std::chrono::steady_clock::now();
    HeadlessGame game;
    std::chrono::steady_clock::time_point raceStart{};
    std::int64_t raceFrames = 0;
    while (!game.Ended() && game.frames < kSafetyFrames) {
      game.Frame();
      if (game.Racing()) {
        if (raceFrames == 0) raceStart = std::chrono::steady_clock::now();
        ++raceFrames;
      }
    }
    const auto ended = std::chrono::steady_clock::now();
    if (!game.Ended()) state.SkipWithError("the level did not end");
    simulated += static_cast<double>(game.frames) * kFrame;
    wall += std::chrono::duration<double>(ended - launched).count();
    raceSimulated += static_cast<double>(raceFrames) * kFrame;
    raceWall += std::chrono::duration<double>(ended - raceStart).count();
  }
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  state.counters["race_sim_s_per_wall_s"] = raceSimulated / raceWall;
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
  state.SetLabel(simulated / wall >= 100.0 ? "meets 100 simulated s per wall s"
                                           : "below 100 simulated s per wall s");
}
BENCHMARK(BM_DefaultLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RaceFrame(benchmark::State& state) {
  const int racers = static_cast<int>(state.range(0));
  HeadlessGame game(racers - 1);
  if (!game.RaceFor(3.0f)) {
    state.SkipWithError("no race to measure");
    return;
  }
  const std::size_t field = game.Level()->entityLevelDatas.size();
  std::int64_t measured = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game.Frame();
    ++measured;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  state.counters["racers"] = static_cast<double>(field);
  state.counters["us_per_racer"] = seconds * 1e6 / static_cast<double>(measured) / static_cast<double>(field);
  state.counters["sim_s_per_wall_s"] = static_cast<double>(measured) * kFrame / seconds;
}
// Bounded so the measured frames stay inside one race.
BENCHMARK(BM_RaceFrame)->Arg(8)->Arg(64)->Arg(256)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SteadyRaceFrame(benchmark::State& state) {
  Engine::CountPhysicsLibraryAllocations();
  HeadlessGame game;
  if (!game.RaceFor(3.0f)) {
    state.SkipWithError("no race to measure");
    return;
  }
  std::uint64_t quietFrames = 0;
  std::uint64_t quietAllocations = 0;
  std::uint64_t loggedFrames = 0;
  std::uint64_t loggedAllocations = 0;
  for (auto _ : state) {
    if (!game.Racing()) {
      state.SkipWithError("the race ended while measuring");
      break;
    }
    const std::uint64_t lines = game.sink.lines;
    const std::uint64_t before = HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount();
    game.Frame();
    const std::uint64_t made = HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount() - before;
    if (game.sink.lines == lines) {
      ++quietFrames;
      quietAllocations += made;
    } else {
      ++loggedFrames;
      loggedAllocations += made;
    }
  }
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["logged_frames"] = static_cast<double>(loggedFrames);
  state.counters["allocs_per_logged_frame"] =
      loggedFrames ? static_cast<double>(loggedAllocations) / static_cast<double>(loggedFrames) : 0.0;
  state.SetLabel(quietAllocations == 0 ? "quiet frames allocate nothing" : "quiet frames allocate");
}
BENCHMARK(BM_SteadyRaceFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
