// The UI pass over a screen like the race's: a canvas scaled from 1080 x 1920, a progress bar (a
// filled image from the panel atlas whose amount changes every frame), three labels in a top bar and
// 8 standings rows (each a sliced panel from the atlas with rank, name and gap cells); every 30
// frames two rows swap places.
//
// UiBatchRaceScreen: turning the laid-out canvases into vertices and batches (CPU only).
// UiSubmitRaceScreen: batching plus uploading and issuing the draw calls into an offscreen OpenGL
// context (skipped where there is none); the time is the submitting call's, not the GPU's.
// Times are of that call alone (manual timing), not of the frame around it.
// Both report draw_calls (batches) per frame, quads and allocs_per_frame (replaced operator new).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/ui_batcher.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

class PanelAtlas final : public UiTextureSource {
 public:
  PanelAtlas() : _pixels(64 * 64 * 4, 255) {}
  UiPixelFormat PixelFormat() const override { return UiPixelFormat::Rgba8; }
  int PageCount() const override { return 1; }
  int PageWidth() const override { return 64; }
  int PageHeight() const override { return 64; }
  std::span<const std::uint8_t> PagePixels(int) const override { return _pixels; }
  std::uint64_t PixelVersion() const override { return 1; }

 private:
  std::vector<std::uint8_t> _pixels;
};

RectTransform* Child(const char* name, RectTransform* parent) {
  auto* object = SceneObject::Create(name, parent->GetTransform());
  return object->AddComponent<RectTransform>();
}

RectTransform* Pinned(const char* name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 pivot, Vector2 position, Vector2 size) {
  RectTransform* rect = Child(name, parent);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

struct RaceScreen {
  PanelAtlas atlas;
  Image* progress = nullptr;
  RectTransform* standings = nullptr;

  ImageSprite Panel() const {
    ImageSprite sprite;
    sprite.atlas = "ui";
    sprite.name = "panel";
    sprite.size = {64, 64};
    sprite.border = {16, 16, 16, 16};
    sprite.texture = &atlas;
    return sprite;
  }

  RaceScreen() {
    UiScreen::Get().SetSize({540, 960});
    auto* canvasObject = SceneObject::Create("PlayCanvas");
    RectTransform* canvas = canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};

    RectTransform* top = Pinned("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120});
    top->GetSceneObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    for (const char* label : {"Position", "Time", "Speed"})
      Child(label, top)->GetSceneObject()->AddComponent<Graphic>();

    RectTransform* bar = Pinned("Progress", canvas, {0.1f, 1}, {0.9f, 1}, {0.5f, 1}, {0, -180}, {0, 24});
    progress = bar->GetSceneObject()->AddComponent<Image>();
    progress->SetSprite(Panel());
    progress->SetType(ImageType::Filled);
    progress->SetFillMethod(FillMethod::Horizontal);

    standings = Pinned("Standings", canvas, {0, 1}, {0, 1}, {0, 1}, {40, -240}, {600, 8 * 114});
    auto* list = standings->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 4;
    list->childForceExpandHeight = false;
    for (int i = 0; i < 8; ++i) {
      RectTransform* row = Child("Row", standings);
      row->GetSceneObject()->AddComponent<LayoutElement>()->preferredHeight = 110;
      auto* panel = row->GetSceneObject()->AddComponent<Image>();
      panel->SetSprite(Panel());
      panel->SetType(ImageType::Sliced);
      auto* cells = row->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
      cells->padding = {16, 16, 8, 8};
      cells->spacing = 12;
      for (const char* cell : {"Rank", "Name", "Gap"})
        Child(cell, row)->GetSceneObject()->AddComponent<Graphic>();
    }
  }

  void Step(std::int64_t frame, Runtime& runtime) {
    progress->SetFillAmount(static_cast<float>(frame % 600) / 600.0f);
    if (frame % 30 == 0) standings->GetTransform()->GetChild(0)->SetAsLastSibling();
    runtime.RunFrame(kFrame);
  }
};

void Report(benchmark::State& state, std::uint64_t allocations, double drawCalls, double quads) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = drawCalls;
  state.counters["quads"] = quads;
}

void UiBatchRaceScreen(benchmark::State& state) {
  Runtime runtime;
  RaceScreen screen;
  UiBatcher batcher;
  std::int64_t frame = 0;
  for (; frame < 240; ++frame) {
    screen.Step(frame, runtime);
    batcher.Build(UiSystem::Get());
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    // The frame itself (events, layout) is timed by the UI frame benchmark, not here.
    screen.Step(++frame, runtime);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t before = HeapAllocationCount();
    batcher.Build(UiSystem::Get());
    allocations += HeapAllocationCount() - before;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, allocations, static_cast<double>(batcher.Batches().size()),
         static_cast<double>(batcher.QuadCount()));
}
BENCHMARK(UiBatchRaceScreen)->UseManualTime();

void UiSubmitRaceScreen(benchmark::State& state) {
  Runtime runtime;
  std::string error;
  auto renderer = OffscreenRenderer::Create(540, 960, error);
  if (!renderer) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return;
  }
  RaceScreen screen;
  std::int64_t frame = 0;
  for (; frame < 240; ++frame) {
    screen.Step(frame, runtime);
    renderer->RenderUi();
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    screen.Step(++frame, runtime);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t before = HeapAllocationCount();
    renderer->RenderUi();
    allocations += HeapAllocationCount() - before;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  Report(state, allocations, renderer->UiStats().drawCalls, renderer->UiStats().quads);
}
BENCHMARK(UiSubmitRaceScreen)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
