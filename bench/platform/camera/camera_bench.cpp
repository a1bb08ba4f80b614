// Cost of the camera system's frame and the heap allocations it makes (there should be none).
//
// FollowingRig: a level's rig (three virtual cameras following and looking at a target that moves
//               every frame, one live), a brain and a shaking impulse source.
// SwitchingRig: the same, switching the live camera every switchEvery frames, so blends run most of
//               the time (object activation included).
// Both report allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "counting_allocator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_impulse_source.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

class Runner : public Behaviour {
  ENGINE_OBJECT(Runner, "Bench.CameraRunner", Behaviour)
 public:
  void OnFrame() override {
    Behaviour::OnFrame();
    GetTransform()->SetPosition(GetTransform()->GetPosition() + Vector3{0.01f, -0.1f, 0.4f});
  }
};

struct Rig {
  VirtualCamera* cams[3] = {};
  CameraImpulseSource* shake = nullptr;

  Rig() {
    auto* main = SceneObject::Create("Main Camera");
    main->AddComponent<Camera>()->isMain = true;
    main->AddComponent<CameraBrain>()->defaultBlend = 0.8f;
    auto* target = SceneObject::Create("Target");
    target->AddComponent<Runner>();
    for (int i = 0; i < 3; ++i) {
      auto* object = SceneObject::Create("Cam");
      cams[i] = object->AddComponent<VirtualCamera>();
      cams[i]->follow = target->GetTransform();
      cams[i]->lookAt = target->GetTransform();
      cams[i]->followOffset = {0.0f, 2.0f + i, -5.0f - 2.0f * i};
      object->SetActive(i == 0);
    }
    shake = SceneObject::Create("Shake")->AddComponent<CameraImpulseSource>();
  }
};

void Measure(benchmark::State& state, int switchEvery) {
  Runtime runtime;
  Rig rig;
  std::int64_t frame = 0;
  int live = 0;
  auto step = [&] {
    ++frame;
    if (frame % 30 == 0) rig.shake->GenerateImpulse();
    if (switchEvery > 0 && frame % switchEvery == 0) {
      const int next = (live + 1) % 3;
      rig.cams[next]->GetSceneObject()->SetActive(true);
      rig.cams[live]->GetSceneObject()->SetActive(false);
      live = next;
    }
    runtime.RunFrame(kFrame);
  };
  for (int i = 0; i < 240; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
}

void FollowingRig(benchmark::State& state) { Measure(state, 0); }
BENCHMARK(FollowingRig);

void SwitchingRig(benchmark::State& state) { Measure(state, static_cast<int>(state.range(0))); }
BENCHMARK(SwitchingRig)->Arg(60);

}  // namespace

BENCHMARK_MAIN();
