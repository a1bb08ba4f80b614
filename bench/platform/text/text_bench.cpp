// Rich-text labels with the shipped font.
//
// ChangedLabel:          one label whose text changes every iteration (parse, shape, lay out); its glyphs
//                        are already in the atlas after the first round of texts, and text no longer
//                        than before is laid out in the buffers the label keeps (no heap allocation).
// SteadyFrameTenLabels:  a runtime frame (the canvas layout pass included) with 10 labels that did not
//                        change, their meshes asked for as a renderer would: no shaping, and there
//                        should be no heap allocation.
// Both report allocs_per_iteration, counted with a replaced global operator new; ChangedLabel also
// reports shapes_per_iteration (calls into the shaper).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/text/rich_text_label.h"
#include "platform/text/text_registration.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// A runtime, the shipped assets and a 1920 x 1080 screen with one canvas of constant scale.
struct Setup {
  Setup() {
    RegisterPlatformTextTypes();
    UiScreen::Get().SetSize({1920.0f, 1080.0f});
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  }
  Runtime runtime;
  AssetStore store{std::string(GALEWAY_SOURCE_DIR) + "/assets"};
  SceneObject* canvas = nullptr;
};

RichTextLabel* MakeLabel(Setup& setup, const std::string& text, float width, float height, float size) {
  auto* object = SceneObject::Create("Label", setup.canvas->GetTransform());
  object->AddComponent<RectTransform>()->SetSizeDelta({width, height});
  auto* label = object->AddComponent<RichTextLabel>();
  label->SetFontSize(size);
  label->SetText(text);
  return label;
}

void ChangedLabel(benchmark::State& state) {
  Setup setup;
  RichTextLabel* label = MakeLabel(setup, "", 400.0f, 120.0f, 48.0f);
  std::vector<std::string> texts;
  for (int i = 0; i < 64; ++i)
    texts.push_back("Speed <b>" + std::to_string(40 + i) + "</b> km/h <color=#FFCC00>air " +
                    std::to_string(i % 7) + ".5 s</color>");
  for (const std::string& text : texts) {
    label->SetText(text);
    label->Layout();
  }
  Font* font = label->UsedFont();
  if (!font) {
    state.SkipWithError("the shipped font did not load");
    return;
  }
  const std::uint64_t shapes = font->ShapeCount();
  const std::uint64_t allocations = HeapAllocationCount();
  std::size_t next = 0;
  for (auto _ : state) {
    label->SetText(texts[next]);
    next = (next + 1) % texts.size();
    benchmark::DoNotOptimize(label->Layout().quads.data());
  }
  state.counters["shapes_per_iteration"] = benchmark::Counter(
      static_cast<double>(font->ShapeCount() - shapes), benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_iteration"] = benchmark::Counter(
      static_cast<double>(HeapAllocationCount() - allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ChangedLabel);

void SteadyFrameTenLabels(benchmark::State& state) {
  Setup setup;
  std::vector<RichTextLabel*> labels;
  for (int i = 0; i < 10; ++i)
    labels.push_back(MakeLabel(setup,
                               "<b>" + std::to_string(i + 1) + ".</b> Racer number " + std::to_string(i) +
                                   " <color=#FFCC00>" + std::to_string(1200 - i * 90) + "</color>",
                               480.0f, 110.0f, 40.0f));
  setup.runtime.RunFrames(8, kFrame);
  for (RichTextLabel* label : labels) label->Mesh();
  Font* font = labels.front()->UsedFont();
  if (!font) {
    state.SkipWithError("the shipped font did not load");
    return;
  }
  const std::uint64_t shapes = font->ShapeCount();
  const std::uint64_t allocations = HeapAllocationCount();
  for (auto _ : state) {
    setup.runtime.RunFrame(kFrame);
    for (RichTextLabel* label : labels) benchmark::DoNotOptimize(label->Mesh().Vertices().data());
  }
  state.counters["allocs_per_iteration"] = benchmark::Counter(
      static_cast<double>(HeapAllocationCount() - allocations), benchmark::Counter::kAvgIterations);
  state.counters["shapes_per_iteration"] = benchmark::Counter(
      static_cast<double>(font->ShapeCount() - shapes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SteadyFrameTenLabels);

}  // namespace

BENCHMARK_MAIN();
