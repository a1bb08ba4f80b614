// The game as it runs headless, played by the autoplay bot from the bootstrap scene on:
//
//   BM_DefaultLevel        the first level from launch to its end; reports simulated seconds per
//                          wall-clock second (the aim is at least 100 on one core) and the time
//                          from launch to the first race frame.
//   BM_RaceFrame/N         frames of a running race with N racers (the player and N - 1 AI racers,
//                          numAi raised; beyond 64 they start in rows across the course); reports
//                          the frame's cost per racer and whether it fits a 60 fps frame.
//   BM_SteadyRaceFrame     heap allocations per race frame, counted apart for frames in which
//                          something was logged (a crash, a landing) and quiet ones, which must
//                          allocate nothing.
//   BM_LongRun/R/L         L levels played in a row (R = 1: with a report file), as a soak run
//                          does; reports how the heap in use and the resident size grew per level
//                          from the first 50 levels after warm-up to the last 50, which must stay
//                          flat.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/physics/physics_allocations.h"

namespace {

using GalewaySupport::HeadlessGame;
using GalewaySupport::kFrame;
using GalewaySupport::kSafetyFrames;

constexpr int kWideStartColumns = 8;

void BM_DefaultLevel(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  double raceSimulated = 0.0;
  double raceWall = 0.0;
  double toFirstRaceFrame = 0.0;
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
    toFirstRaceFrame += std::chrono::duration<double>(raceStart - launched).count();
  }
  state.counters["launch_to_race_ms"] = toFirstRaceFrame * 1e3 / static_cast<double>(state.iterations());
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
  // The game's own staggered line holds a few dozen racers; larger fields start in rows across the course.
  if (racers > 64) game.startColumns = kWideStartColumns;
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
  const double frameMs = seconds * 1e3 / static_cast<double>(measured);
  state.counters["ms_per_frame"] = frameMs;
  state.SetLabel(frameMs <= 1e3 * kFrame ? "fits a 60 fps frame" : "over a 60 fps frame");
}
// Bounded so the measured frames stay inside one race.
BENCHMARK(BM_RaceFrame)->Arg(8)->Arg(64)->Arg(256)->Arg(1024)->Iterations(600)->Unit(benchmark::kMicrosecond);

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

// Bytes the heap hands out right now, and the resident set size.
double HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Mean heap in use and resident size at the ends of a window of levels: the levels differ in what
// they hold, so one sample alone would be noise.
struct Window {
  int from = 0;
  int to = 0;
  double heap = 0;
  double resident = 0;
  int samples = 0;
  void Sample(int level) {
    if (level < from || level >= to) return;
    heap += HeapInUse();
    resident += ResidentBytes();
    ++samples;
  }
  double MeanHeap() const { return samples ? heap / samples : 0.0; }
  double MeanResident() const { return samples ? resident / samples : 0.0; }
};

void BM_LongRun(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(1));
  const std::string report =
      state.range(0) ? (std::filesystem::temp_directory_path() / "galeway_long_run_report.jsonl").string()
                     : std::string();
  for (auto _ : state) {
    HeadlessGame game(7, "galeway_game_bench", report);
    Window early{50, 100};
    Window late{levels - 50, levels};
    const std::int64_t frameLimit = static_cast<std::int64_t>(levels) * kSafetyFrames;
    int ended = 0;
    while (ended < levels && game.frames < frameLimit) {
      game.Frame();
      if (GalewayApp::GameSession::LevelsEnded() == ended) continue;
      ended = GalewayApp::GameSession::LevelsEnded();
      early.Sample(ended);
      late.Sample(ended);
    }
    if (ended < levels) state.SkipWithError("the levels did not end");
    const double apart = static_cast<double>(late.from - early.from);
    state.counters["heap_bytes_per_level"] = (late.MeanHeap() - early.MeanHeap()) / apart;
    state.counters["rss_bytes_per_level"] = (late.MeanResident() - early.MeanResident()) / apart;
    state.counters["heap_MB"] = late.MeanHeap() / 1e6;
    state.counters["rss_MB"] = late.MeanResident() / 1e6;
  }
  if (!report.empty()) std::filesystem::remove(report);
}
BENCHMARK(BM_LongRun)->Args({0, 1000})->Args({1, 1000})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
