// Handing out free clones: time per hand-out and heap allocations per hand-out and frame (must be
// 0), for both kits, with pools of tens of clones as a race uses them.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "counting_allocator.h"
#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/pool.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

using Engine::SceneObject;

constexpr std::int64_t kHandOutsPerFrame = 32;

// A clone with a few behaviours, like a sound or an effect.
class Payload : public Engine::Behaviour {
  ENGINE_OBJECT(Payload, "Bench.Kit.Payload", Engine::Behaviour)
 public:
  int enabled = 0;
  void OnEnabled() override {
    Behaviour::OnEnabled();
    ++enabled;
  }
};

template <class PoolT>
void HandOutFreeClone(benchmark::State& state) {
  Engine::Runtime runtime;
  SceneObject* holder = SceneObject::Create("templates");
  holder->SetActive(false);
  SceneObject* original = SceneObject::Create("Effect", holder->GetTransform());
  original->AddComponent<Payload>();
  SceneObject::Create("Sparks", original->GetTransform())->AddComponent<Payload>();
  auto* pool = SceneObject::Create("pools")->AddComponent<PoolT>();
  const int size = static_cast<int>(state.range(0));
  pool->Initialize(original, size);
  // Every clone but the last stays in use, so the search walks the whole list.
  for (int i = 0; i < size - 1; ++i) pool->Get();
  for (int warm = 0; warm < 64; ++warm) pool->Get()->SetActive(false);
  runtime.RunFrame(1.0f / 60.0f);

  std::int64_t handOuts = 0;
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) {
    SceneObject* clone = pool->Get();
    benchmark::DoNotOptimize(clone);
    clone->SetActive(false);
    // Frames drain the enable bookkeeping hand-outs leave behind; they are not timed.
    if (++handOuts % kHandOutsPerFrame == 0) {
      state.PauseTiming();
      runtime.RunFrame(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
  const std::uint64_t allocations = HeapAllocationCount() - before;
  state.counters["allocs_per_handout"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(handOuts > 0 ? handOuts : 1));
  if (allocations != 0) state.SkipWithError("handing out a free clone allocated");
}

template <class PoolT>
void HousekeepingFrame(benchmark::State& state) {
  Engine::Runtime runtime;
  SceneObject* holder = SceneObject::Create("templates");
  holder->SetActive(false);
  SceneObject* original = SceneObject::Create("Effect", holder->GetTransform());
  original->AddComponent<Payload>();
  auto* pool = SceneObject::Create("pools")->AddComponent<PoolT>();
  const int size = static_cast<int>(state.range(0));
  pool->Initialize(original, size);
  SceneObject* user = SceneObject::Create("user");
  for (int i = 0; i < size / 2; ++i) pool->Get()->GetTransform()->SetParent(user->GetTransform(), false);
  runtime.RunFrames(8);

  std::int64_t frames = 0;
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) {
    runtime.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  const std::uint64_t allocations = HeapAllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1));
  if (allocations != 0) state.SkipWithError("a steady frame with pools allocated");
}

}  // namespace

BENCHMARK(HandOutFreeClone<Tellwick::Kit::Core::Pool>)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(HandOutFreeClone<Mossbank::Kit::Core::Pool>)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(HousekeepingFrame<Tellwick::Kit::Core::Pool>)->Arg(16)->Arg(64);
BENCHMARK(HousekeepingFrame<Mossbank::Kit::Core::Pool>)->Arg(16)->Arg(64);

BENCHMARK_MAIN();
