// Cost of a frame of the kit's everyday widgets (kit_widgets_screen.h), and the heap allocations it
// makes (there should be none once the screen is built). Reports allocs_per_frame, counted with a
// replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "counting_allocator.h"
#include "kit/ui/kit_ui_registration.h"
#include "kit_widgets_screen.h"

namespace {

void KitWidgetsFrame(benchmark::State& state) {
  Tellwick::Kit::Ui::RegisterKitUiTypes();
  Engine::Runtime runtime;
  KitWidgets::KitScreen screen;
  std::int64_t frame = 0;
  float steer = 0.0f;
  auto step = [&] {
    KitWidgets::Step(runtime, screen, ++frame);
    steer += screen.joystick->Velocity().x;
  };
  for (int i = 0; i < 240; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(steer);
}
BENCHMARK(KitWidgetsFrame);

}  // namespace

BENCHMARK_MAIN();
