// Cost of one frame of the runtime, and the heap allocations a steady frame makes (there should be
// none).
//
// StepBehaviours:   N behaviours on N objects, each implementing a per-frame step.
// SilentBehaviours: N behaviours that implement no step at all: a frame should cost what an empty one
//                   costs, whatever N is.
// RoutinesEveryFrame: N routines waiting one frame, resumed every frame.
// MixedSteadyFrame: a frame that uses everything at once (frame, after-frame and physics steps,
//                   routines waiting a frame, a time and a condition, tasks waiting a frame and a
//                   delay). Starting a routine or task allocates its frame; that is the caller's.
// Every benchmark reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/routine.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 8;

class Stepper : public Behaviour {
  ENGINE_OBJECT(Stepper, "Bench.Stepper", Behaviour)
 public:
  void OnFrame() override { ++count; }
  std::uint64_t count = 0;
};

class Silent : public Behaviour {
  ENGINE_OBJECT(Silent, "Bench.Silent", Behaviour)
 public:
  void OnCreate() override { ++count; }
  std::uint64_t count = 0;
};

class AllSteps : public Behaviour {
  ENGINE_OBJECT(AllSteps, "Bench.AllSteps", Behaviour)
 public:
  void OnFrame() override { ++count; }
  void OnAfterFrame() override { ++count; }
  void OnPhysicsStep() override { ++count; }
  std::uint64_t count = 0;
};

template <class T>
void Populate(int count) {
  for (int i = 0; i < count; ++i) SceneObject::Create("object")->AddComponent<T>();
}

void MeasureFrames(benchmark::State& state, Runtime& runtime) {
  runtime.RunFrames(kWarmUpFrames, kFrame);
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) runtime.RunFrame(kFrame);
  const std::uint64_t allocations = HeapAllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["frame_list"] = static_cast<double>(runtime.FrameListSize());
}

void StepBehaviours(benchmark::State& state) {
  Runtime runtime;
  Populate<Stepper>(static_cast<int>(state.range(0)));
  MeasureFrames(state, runtime);
}
BENCHMARK(StepBehaviours)->Arg(0)->Arg(10000);

void SilentBehaviours(benchmark::State& state) {
  Runtime runtime;
  Populate<Silent>(static_cast<int>(state.range(0)));
  MeasureFrames(state, runtime);
}
BENCHMARK(SilentBehaviours)->Arg(0)->Arg(10000);

Routine EveryFrame() {
  for (;;) co_await NextFrame();
}

Routine EverySecond() {
  for (;;) co_await WaitForSeconds(1.0f);
}

Routine WhenFlagChanges(const bool* flag) {
  for (;;) {
    co_await WaitUntil([flag] { return *flag; });
    co_await WaitWhile([flag] { return *flag; });
  }
}

Task<> TaskEveryFrame() {
  for (;;) co_await Tasks::NextFrame();
}

Task<> TaskEveryHalfSecond() {
  for (;;) co_await Tasks::Delay(500.0);
}

// N routines resumed every frame: the routine step should grow linearly with N.
void RoutinesEveryFrame(benchmark::State& state) {
  Runtime runtime;
  auto* owner = SceneObject::Create("owner")->AddComponent<Silent>();
  for (int i = 0; i < state.range(0); ++i) owner->StartRoutine(EveryFrame());
  MeasureFrames(state, runtime);
  state.counters["routines"] = static_cast<double>(runtime.Routines().Count());
}
BENCHMARK(RoutinesEveryFrame)->Arg(1000)->Arg(10000);

void MixedSteadyFrame(benchmark::State& state) {
  Runtime runtime;
  const int count = static_cast<int>(state.range(0));
  bool flag = false;
  Populate<AllSteps>(count);
  auto* owner = SceneObject::Create("owner")->AddComponent<Silent>();
  for (int i = 0; i < count; ++i) {
    owner->StartRoutine(EveryFrame());
    owner->StartRoutine(EverySecond());
    owner->StartRoutine(WhenFlagChanges(&flag));
  }
  std::vector<Task<>> tasks;
  for (int i = 0; i < count / 10; ++i) {
    tasks.push_back(TaskEveryFrame());
    tasks.push_back(TaskEveryHalfSecond());
  }
  runtime.RunFrames(kWarmUpFrames * 8, kFrame);  // every wait has come round at least once
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) {
    flag = !flag;
    runtime.RunFrame(kFrame);
  }
  const std::uint64_t allocations = HeapAllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["routines"] = static_cast<double>(runtime.Routines().Count());
}
BENCHMARK(MixedSteadyFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
