// Cost of a frame of kit UI elements, and the heap allocations it makes (there should be none).
//
// ElementRowFrame: eight elements in a row, each with a button, an effect extension, a pressed-image
// feature and a hover animation on a child; one finger holds an element (its hold counted every
// frame), a second drags inside another, the mouse hovers a third, and the manager reloads every
// element each frame. Reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "counting_allocator.h"
#include "kit/ui/button.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_element_feature.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"

namespace {

using namespace Tellwick::Kit::Ui;

void ElementRowFrame(benchmark::State& state) {
  // The set-up logs every registration; the frames measured log nothing.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Engine::Runtime runtime;
  Engine::UiScreen::Get().SetSize({1000, 500});
  auto* canvasObject = Engine::SceneObject::Create("Canvas");
  auto* canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
  canvasObject->AddComponent<Engine::Canvas>();
  auto* events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  UiElementFeatureAsset hover;
  hover.scaleCurveX = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
  hover.scaleCurveY = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
  for (int i = 0; i < 8; ++i) {
    auto* object = Engine::SceneObject::Create("row" + std::to_string(i), canvasRect->GetTransform());
    object->SetActive(false);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100.0f * static_cast<float>(i), 100});
    rect->SetSizeDelta({90, 90});
    object->AddComponent<Engine::Image>();
    object->AddComponent<UiElement>();
    object->AddComponent<Button>();
    object->AddComponent<UiElementEffectExtension>();
    object->AddComponent<ChangeImageOnPressFeature>()->targetSprite = {"ui", "pressed", {10, 10}, {}, {}};
    auto* art = Engine::SceneObject::Create("art", object->GetTransform());
    art->AddComponent<PointerIsOverFeature>()->featureAsset = &hover;
    object->SetActive(true);
  }
  float x = 240;
  auto step = [&] {
    events->FeedPointer({1, {150, 150}, true, {}});
    events->FeedPointer({2, {x, 150}, true, {}});
    events->FeedPointer({-1, {750, 150}, false, {}});
    runtime.RunFrame(1.0f / 60.0f);
    x = x == 240 ? 270 : 240;
  };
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
