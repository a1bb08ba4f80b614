// Pictures of the default level's race, 10 s in, from behind the player's racer, on the offscreen
// renderer (Mesa's llvmpipe with LP_NUM_THREADS=2 unless the environment says otherwise):
//
//   BM_RenderFrame/W/H   a whole frame at W x H: gathering, culling, sorting, the sun's shadow pass,
//                        drawing and waiting for the picture; reports draw calls and triangles per
//                        frame (the picture's pass and the shadow pass apart) and heap allocations
//                        per steady frame.
//   BM_GatherAndCull     the CPU side before submission: gathering what the scenes hold, culling it,
//                        sorting it and grouping it into instanced batches.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/screenshot.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/scene_draw_list.h"

namespace {

using GalewaySupport::HeadlessGame;

constexpr float kRaceSeconds = 10.0f;

void BM_RenderFrame(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  HeadlessGame game;
  if (!game.RaceFor(kRaceSeconds)) {
    state.SkipWithError("no race to picture");
    return;
  }
  std::string error;
  auto renderer = Engine::OffscreenRenderer::Create(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)), error);
  if (!renderer) {
    state.SkipWithError(("no offscreen rendering here: " + error).c_str());
    return;
  }
  Engine::RenderView view;
  if (!GalewayApp::ScreenshotView(view)) {
    state.SkipWithError("no view of the race");
    return;
  }
  // The first frames upload the meshes, and the driver compiles its shader variants on first use.
  Engine::FrameStats stats;
  for (int i = 0; i < 3; ++i) stats = renderer->Render(view);
  const std::uint64_t allocationsBefore = HeapAllocationCount();
  for (auto _ : state) stats = renderer->Render(view);
  const double steadyAllocations = static_cast<double>(HeapAllocationCount() - allocationsBefore);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["culled"] = stats.culled;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["shadow_triangles"] = stats.shadowTriangles;
  state.counters["allocs_per_frame"] = steadyAllocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderFrame)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GatherAndCull(benchmark::State& state) {
  HeadlessGame game;
  if (!game.RaceFor(kRaceSeconds)) {
    state.SkipWithError("no race to picture");
    return;
  }
  Engine::RenderView view;
  if (!GalewayApp::ScreenshotView(view)) {
    state.SkipWithError("no view of the race");
    return;
  }
  view.aspect = 540.0f / 960.0f;
  const Engine::Frustum frustum = Engine::Frustum::FromViewProjection(view.ViewProjectionMatrix());
  Engine::SceneDrawList draws;
  draws.Gather(frustum);  // builds the terrain's meshes once
  draws.Sort(view.position);
  const std::uint64_t allocationsBefore = HeapAllocationCount();
  for (auto _ : state) {
    draws.Gather(frustum);
    draws.Sort(view.position);
    benchmark::DoNotOptimize(draws.Batches().data());
  }
  state.counters["items"] = static_cast<double>(draws.Items().size());
  state.counters["batches"] = static_cast<double>(draws.Batches().size());
  state.counters["culled"] = draws.CulledCount();
  state.counters["allocs_per_gather"] = static_cast<double>(HeapAllocationCount() - allocationsBefore) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_GatherAndCull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
