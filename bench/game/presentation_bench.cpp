// The racers' presentation in a running headless race of 8 racers:
//
//   BM_PresentationFrame/P/S   race frames with the presentation on (P = 1: clips, footsteps, dust
//                              and boost effects, glider, their sounds) or switched off on every
//                              racer (P = 0), with particles simulated (S = 1, as a window does) or
//                              only kept as play state (S = 0, as headless runs do). Reports the frame's
//                              cost, its cost per racer, and heap allocations per quiet frame (no log line),
//                              which must be 0. The cost of the presentation per racer is us_per_racer of P =
//                              1 less P = 0.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "counting_allocator.h"
#include "headless_game.h"
#include "kit/audio/sound_instance.h"
#include "platform/animation/animation_player.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_allocations.h"
#include "racers/entity.h"
#include "racers/entity_animations.h"
#include "racers/footstep_controller.h"
#include "racers/glider_controller.h"
#include "racers/move_effect_controller.h"

namespace {

// Switches off every presentation component the racers carry.
void SwitchOffPresentation(Engine::Runtime& runtime) {
  const Engine::TypeInfo* types[] = {
      &Engine::AnimationPlayer::StaticType(),
      &Mossbank::Galeway::EntityAnimations::StaticType(),
      &Mossbank::Galeway::FootstepController::StaticType(),
      &Mossbank::Galeway::MoveEffectController::StaticType(),
      &Mossbank::Galeway::GliderController::StaticType(),
      &Engine::ParticleSystem::StaticType(),
      &Tellwick::Kit::Core::Audio::SoundInstance::StaticType(),
  };
  std::vector<Engine::Component*> found;
  for (const Engine::TypeInfo* type : types) {
    found.clear();
    runtime.FindAllOfType(*type, found, true);
    for (Engine::Component* each : found) {
      if (each->GetComponentInParent<Mossbank::Galeway::Entity>() == nullptr) continue;
      if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(each)) behaviour->SetEnabled(false);
    }
  }
}

void BM_PresentationFrame(benchmark::State& state) {
  const bool presentation = state.range(0) != 0;
  Engine::CountPhysicsLibraryAllocations();
  GalewaySupport::HeadlessGame game(7, "galeway_presentation_bench");
  Engine::ParticleSystem::SetParticleSimulation(state.range(1) != 0);
  if (!game.RaceFor(3.0f)) {
    state.SkipWithError("no race to measure");
    return;
  }
  if (!presentation) SwitchOffPresentation(game.runtime);
  const std::size_t field = game.Level()->entityLevelDatas.size();
  std::uint64_t quietFrames = 0;
  std::uint64_t quietAllocations = 0;
  std::int64_t measured = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::uint64_t lines = game.sink.lines;
    const std::uint64_t before = HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount();
    game.Frame();
    const std::uint64_t made = HeapAllocationCount() + Engine::PhysicsLibraryAllocationCount() - before;
    ++measured;
    if (game.sink.lines != lines) continue;
    ++quietFrames;
    quietAllocations += made;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double perFrame = seconds * 1e6 / static_cast<double>(measured);
  state.counters["racers"] = static_cast<double>(field);
  state.counters["us_per_frame"] = perFrame;
  state.counters["us_per_racer"] = perFrame / static_cast<double>(field);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  Engine::ParticleSystem::SetParticleSimulation(false);
}
// Bounded so the measured frames stay inside one race.
BENCHMARK(BM_PresentationFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(900)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
