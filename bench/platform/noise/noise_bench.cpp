// Cost of one GetNoise call per kind, in 2D (what terrain layers sample) and 3D, with the default
// fractal and cellular settings. Each iteration samples a different point along a path so lattice
// and cell lookups do not repeat.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "counting_allocator.h"
#include "platform/noise/noise.h"

namespace {

using Engine::Noise;
using Engine::NoiseType;

Noise MakeNoise(const benchmark::State& state) {
  Noise noise(1337);
  noise.SetNoiseType(static_cast<NoiseType>(state.range(0)));
  noise.SetFrequency(0.05f);
  if (state.range(1) >= 0)
    noise.SetCellularReturnType(static_cast<Engine::CellularReturnType>(state.range(1)));
  return noise;
}

void Label(benchmark::State& state, long allocations) {
  std::string label(Engine::ToString(static_cast<NoiseType>(state.range(0))));
  if (state.range(1) >= 0) label += " return " + std::to_string(state.range(1));
  state.SetLabel(label);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.SetItemsProcessed(state.iterations());
}

void BM_GetNoise2D(benchmark::State& state) {
  const Noise noise = MakeNoise(state);
  float x = 0.0f, y = 0.0f;
  const long before = static_cast<long>(HeapAllocationCount());
  for (auto _ : state) {
    benchmark::DoNotOptimize(noise.GetNoise(x, y));
    x += 0.731f;
    y += 0.419f;
    if (x > 10000.0f) x = y = 0.0f;
  }
  Label(state, static_cast<long>(HeapAllocationCount()) - before);
}

void BM_GetNoise3D(benchmark::State& state) {
  const Noise noise = MakeNoise(state);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const long before = static_cast<long>(HeapAllocationCount());
  for (auto _ : state) {
    benchmark::DoNotOptimize(noise.GetNoise(x, y, z));
    x += 0.731f;
    y += 0.419f;
    z += 0.277f;
    if (x > 10000.0f) x = y = z = 0.0f;
  }
  Label(state, static_cast<long>(HeapAllocationCount()) - before);
}

// Every kind with its default settings, then cellular with a distance and an F2 result.
void Kinds(benchmark::internal::Benchmark* b) {
  for (int type = 0; type < 10; ++type) b->Args({type, -1});
  b->Args({static_cast<int>(NoiseType::Cellular), static_cast<int>(Engine::CellularReturnType::Distance)});
  b->Args(
      {static_cast<int>(NoiseType::Cellular), static_cast<int>(Engine::CellularReturnType::Distance2Sub)});
}

BENCHMARK(BM_GetNoise2D)->Apply(Kinds);
BENCHMARK(BM_GetNoise3D)->Apply(Kinds);

// A whole terrain layer as the terrain generator samples it: 257 x 257 Perlin fractal values.
void BM_TerrainLayer257(benchmark::State& state) {
  Noise noise;
  noise.SetNoiseType(NoiseType::PerlinFractal);
  noise.SetFrequency(4.0f);
  constexpr int res = 257;
  float sink = 0.0f;
  for (auto _ : state) {
    for (int j = 0; j < res; ++j)
      for (int k = 0; k < res; ++k) sink += noise.GetNoise(3.0f * j / res, 20.0f * k / res);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * res * res);
}
BENCHMARK(BM_TerrainLayer257)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
