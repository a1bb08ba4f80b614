// Cost of one GetNoise call per kind, in 2D (what terrain layers sample) and 3D, with the default
// fractal and cellular settings. Each iteration samples a different point along a path so lattice
// and cell lookups do not repeat.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/noise/noise.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counts every allocation so the benchmarks can show that sampling allocates nothing. GCC mistakes
// the malloc/free pair of a replaced operator new/delete for a mismatch when it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  const long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(noise.GetNoise(x, y));
    x += 0.731f;
    y += 0.419f;
    if (x > 10000.0f) x = y = 0.0f;
  }
  Label(state, gAllocations.load() - before);
}

void BM_GetNoise3D(benchmark::State& state) {
  const Noise noise = MakeNoise(state);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(noise.GetNoise(x, y, z));
    x += 0.731f;
    y += 0.419f;
    z += 0.277f;
    if (x > 10000.0f) x = y = z = 0.0f;
  }
  Label(state, gAllocations.load() - before);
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
