// Cost of 8 racers' animation players in a frame and the heap allocations they make (there should be
// none). Each racer is a 15-bone figure whose player runs a two-footstep run cycle and cross-fades to
// a fly clip and back every second, so fades and events run most of the time.
// Reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_operations.h"
#include "platform/animation/animation_player.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRacers = 8;
constexpr int kBones = 15;

class Feet : public Behaviour {
  ENGINE_OBJECT(Feet, "Bench.AnimationFeet", Behaviour)
 public:
  int steps = 0;
};

std::unique_ptr<AnimationClip> MakeClip(float length, float swing, bool footsteps) {
  auto clip = std::make_unique<AnimationClip>();
  clip->length = length;
  clip->loop = true;
  for (int b = 0; b < kBones; ++b) {
    const std::string bone = "Bone" + std::to_string(b);
    clip->curves.push_back(
        {bone, "rotation.x", KeyframedCurve{{0, -swing}, {length / 2, swing}, {length, -swing}}});
    clip->curves.push_back({bone, "position.y", KeyframedCurve{{0, 0}, {length / 2, 0.05f}, {length, 0}}});
  }
  if (footsteps) clip->events = {{length * 0.25f, "Footstep"}, {length * 0.75f, "Footstep"}};
  std::string error;
  clip->Validate(error);
  return clip;
}

void EightRacers(benchmark::State& state) {
  TypeRegistry::Register<Feet>();
  AnimationOperations::Register<Feet>("Footstep", [](Feet& f) { ++f.steps; });
  Runtime runtime;
  auto run = MakeClip(0.6f, 35.0f, true);
  auto fly = MakeClip(1.2f, 10.0f, false);
  std::vector<AnimationPlayer*> players;
  for (int r = 0; r < kRacers; ++r) {
    auto* root = SceneObject::Create("Racer");
    root->AddComponent<Feet>();
    Transform* parent = root->GetTransform();
    for (int b = 0; b < kBones; ++b) {
      auto* bone = SceneObject::Create("Bone" + std::to_string(b))->GetTransform();
      bone->SetParent(parent, false);
      if (b % 4 != 3) parent = bone;
    }
    auto* player = root->AddComponent<AnimationPlayer>();
    player->states = {{"Run", run.get(), 1.0f}, {"Fly", fly.get(), 1.0f}};
    player->Play("Run");
    players.push_back(player);
  }
  std::int64_t frame = 0;
  auto step = [&] {
    ++frame;
    if (frame % 60 == 0)
      for (AnimationPlayer* p : players) p->CrossFade(p->CurrentState() == "Run" ? "Fly" : "Run", 0.25f);
    runtime.RunFrame(kFrame);
  };
  for (int i = 0; i < 240; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(EightRacers);

}  // namespace

BENCHMARK_MAIN();
