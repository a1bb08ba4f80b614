// Cost of the audio of a frame with 64 playing sources on the silent backend of headless runs, and
// the heap allocations it makes (there should be none once the sources exist).
//
// PlayingSources: 64 sources on objects that move every frame, half looping a 2 s clip and half
// playing a 0.3 s one that is started again whenever it has ended, each with its volume and pitch
// changed every frame; the listener moves too. Each frame runs the runtime (the clock advances in
// the input phase, the sources' settings reach the backend after the frame).
// Reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "counting_allocator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSources = 64;

std::unique_ptr<AudioClip> Clip(float length) {
  auto clip = std::make_unique<AudioClip>();
  clip->channels = 1;
  clip->frequency = 22050;
  clip->samples.assign(static_cast<std::size_t>(length * 22050.0f), 100);
  return clip;
}

void PlayingSources(benchmark::State& state) {
  Runtime runtime;
  std::unique_ptr<AudioClip> loop = Clip(2.0f);
  std::unique_ptr<AudioClip> shot = Clip(0.3f);
  auto* ears = SceneObject::Create("camera");
  ears->AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < kSources; ++i) {
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = i % 2 == 0 ? loop.get() : shot.get();
    source->loop = i % 2 == 0;
    source->spatialBlend = 1.0f;
    source->Play();
    sources.push_back(source);
  }
  std::int64_t frame = 0;
  auto step = [&] {
    ++frame;
    const float t = static_cast<float>(frame % 600) / 600.0f;
    ears->GetTransform()->SetPosition({0.0f, 2.0f, 40.0f * t});
    for (int i = 0; i < kSources; ++i) {
      AudioSource* source = sources[i];
      source->GetTransform()->SetPosition(
          {static_cast<float>(i % 8), 0.0f, 40.0f * t + static_cast<float>(i / 8)});
      source->volume = 0.5f + 0.5f * t;
      source->pitch = 0.8f + 0.4f * t;
      if (!source->IsPlaying()) source->Play();
    }
    runtime.RunFrame(kFrame);
  };
  for (int i = 0; i < 120; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
  double heard = 0.0;
  for (AudioSource* source : sources) heard += source->PlaybackTime();
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(PlayingSources);

}  // namespace

BENCHMARK_MAIN();
