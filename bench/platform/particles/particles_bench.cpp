// Cost of a frame that moves 10 000 live particles, and the heap allocations it makes (there should
// be none: each system's pool is allocated when it first plays).
//
// LiveParticles/1:   one system of 10 000 particles.
// LiveParticles/100: 100 systems of 100, the same particles spread over many small effects.
// Both keep their pools full: as many particles are born each frame as expire. Every benchmark
// reports live (particles alive when the run ends) and allocs_per_frame, counted with a replaced
// global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/particles/particle_system.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLiveParticles = 10000;

void LiveParticles(benchmark::State& state) {
  Runtime runtime;
  const int systems = static_cast<int>(state.range(0));
  const int each = kLiveParticles / systems;
  for (int i = 0; i < systems; ++i) {
    auto* system = SceneObject::Create("effect")->AddComponent<ParticleSystem>();
    system->maxParticles = each;
    system->startLifetime = 2.0f;
    // A little more than the pool holds, so it stays full as particles expire.
    system->rateOverTime = static_cast<float>(each) / 1.9f;
    system->gravityModifier = 0.5f;
    system->shape = ParticleShape::Sphere;
    system->simulationSpace = i % 2 == 0 ? ParticleSpace::World : ParticleSpace::Local;
    system->sizeOverLifetime = true;
    system->randomSeed = i;
    system->Play();
  }
  runtime.RunFrames(180, kFrame);
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) runtime.RunFrame(kFrame);
  const std::uint64_t allocations = HeapAllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  int live = 0;
  for (const ParticleSystem* system : ParticleSystem::ActiveSystems()) live += system->ParticleCount();
  state.counters["live"] = live;
}
BENCHMARK(LiveParticles)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
