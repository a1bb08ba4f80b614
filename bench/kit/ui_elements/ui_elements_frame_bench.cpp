// Cost of a frame of kit UI elements, and the heap allocations it makes (there should be none).
//
// ElementRowFrame: eight elements in a row, each with a button, an effect extension, a pressed-image
// feature and a hover animation on a child; one finger holds an element (its hold counted every
// frame), a second drags inside another, the mouse hovers a third, and the manager reloads every
// element each frame. Reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "counting_allocator.h"
#include "kit_element_row_screen.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace {

void ElementRowFrame(benchmark::State& state) {
  // The set-up logs every registration; the frames measured log nothing.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Engine::Runtime runtime;
  KitElements::ElementRowScreen screen;
  auto step = [&] { screen.Step(runtime); };
  for (int i = 0; i < 240; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Info);
}
BENCHMARK(ElementRowFrame);

}  // namespace

BENCHMARK_MAIN();
