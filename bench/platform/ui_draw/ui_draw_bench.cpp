// The UI pass over a screen like the race's, drawn from the shipped atlas and font: a canvas scaled
// from 1080 x 1920, three rich-text labels in a top bar (the time changes every frame), a progress bar
// (a filled panel sprite whose amount changes every frame) and 8 standings rows (each a sliced panel
// with rank, name and gap labels); every 30 frames two rows swap places.
//
// UiBatchRaceScreen: turning the laid-out canvases into vertices and batches (CPU only).
// UiSubmitRaceScreen: batching plus uploading and issuing the draw calls into an offscreen OpenGL
// context (skipped where there is none); the time is the submitting call's, with the previous
// frame's drawing finished beforehand, not the GPU's.
// Times are of that call alone (manual timing), not of the frame around it.
// Both report draw_calls (batches) per frame, quads and allocs_per_frame (replaced operator new).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/ui_batcher.h"
#include "platform/text/rich_text_label.h"
#include "platform/text/text_registration.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"
#include "ui_rect_builders.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

using GalewaySupport::Child;
using GalewaySupport::Pinned;

RichTextLabel* Label(const char* name, RectTransform* parent, const char* text, float size) {
  auto* label = Child(name, parent)->GetSceneObject()->AddComponent<RichTextLabel>();
  label->SetFontSize(size);
  label->SetWrap(false);
  label->SetText(text);
  return label;
}

struct RaceScreen {
  Image* progress = nullptr;
  RichTextLabel* time = nullptr;
  RectTransform* standings = nullptr;
  char timeText[32] = {};

  static void Panel(Image& image, ImageType type) {
    image.SetSprite("ui/ui_atlas.json", "panel");
    image.SetType(type);
  }

  RaceScreen() {
    RegisterPlatformTextTypes();
    UiScreen::Get().SetSize({540, 960});
    auto* canvasObject = SceneObject::Create("PlayCanvas");
    RectTransform* canvas = canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};

    RectTransform* top = Pinned("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120});
    top->GetSceneObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    Label("Position", top, "<b>1</b>/8", 96);
    time = Label("Time", top, "0:00.00", 72);
    Label("Speed", top, "<color=#FFCC00>42</color> km/h", 72);

    RectTransform* bar = Pinned("Progress", canvas, {0.1f, 1}, {0.9f, 1}, {0.5f, 1}, {0, -180}, {0, 24});
    progress = bar->GetSceneObject()->AddComponent<Image>();
    Panel(*progress, ImageType::Filled);
    progress->SetFillMethod(FillMethod::Horizontal);

    standings = Pinned("Standings", canvas, {0, 1}, {0, 1}, {0, 1}, {40, -240}, {600, 8 * 114});
    auto* list = standings->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 4;
    list->childForceExpandHeight = false;
    const char* names[] = {"You", "Ada", "Bo", "Cy", "Di", "Ed", "Fay", "Gus"};
    for (int i = 0; i < 8; ++i) {
      RectTransform* row = Child("Row", standings);
      row->GetSceneObject()->AddComponent<LayoutElement>()->preferredHeight = 110;
      Panel(*row->GetSceneObject()->AddComponent<Image>(), ImageType::Sliced);
      auto* cells = row->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
      cells->padding = {16, 16, 8, 8};
      cells->spacing = 12;
      const char rank[2] = {static_cast<char>('1' + i), 0};
      Label("Rank", row, rank, 48);
      Label("Name", row, names[i], 48);
      Label("Gap", row, "+0.42", 48);
    }
  }

  void Step(std::int64_t frame, Runtime& runtime) {
    progress->SetFillAmount(static_cast<float>(frame % 600) / 600.0f);
    std::snprintf(timeText, sizeof timeText, "%d:%02d.%02d", static_cast<int>(frame / 3600),
                  static_cast<int>(frame / 60 % 60), static_cast<int>(frame % 60 * 100 / 60));
    time->SetText(timeText);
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
  AssetStore store{GALEWAY_SOURCE_DIR "/assets"};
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
  AssetStore store{GALEWAY_SOURCE_DIR "/assets"};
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
    // The last frame's drawing is done first, so the software rasterizer's backlog is not timed.
    renderer->WaitForGpu();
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
