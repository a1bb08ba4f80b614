// Cost of a UI frame of a screen like the race's, and the heap allocations it makes (there should
// be none once the screen is built).
//
// RaceScreen: a canvas scaled from 1080 x 1920, a top bar of three labels (plain graphics), a
// progress bar (a filled image whose amount changes every frame), a standings panel of 8 rows in a
// vertical layout (each row a horizontal layout of rank, name and time), and a full-screen drag pad
// steered by one touch that moves every frame. Every 30 frames two rows swap places. Each frame
// runs the runtime (events in the input phase, layout before drawing) and then reads every
// graphic's geometry in draw order as a renderer would.
// Reports allocs_per_frame, counted with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/canvas_traversal.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/pointer_handlers.h"
#include "ui_rect_builders.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

class SteeringPad : public Behaviour, public DragHandler, public PointerDownHandler {
  ENGINE_OBJECT(SteeringPad, "Bench.SteeringPad", Behaviour)
 public:
  float steer = 0.0f;
  void OnDrag(PointerEventData& eventData) override { steer += eventData.delta.x; }
  void OnPointerDown(PointerEventData& eventData) override {}
};

using GalewaySupport::Child;
using GalewaySupport::Pinned;

struct RaceScreen {
  EventSystem* events = nullptr;
  Image* progress = nullptr;
  RectTransform* standings = nullptr;

  RaceScreen() {
    UiScreen::Get().SetSize({1080, 1920});
    events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* canvasObject = SceneObject::Create("PlayCanvas");
    RectTransform* canvas = canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};

    RectTransform* pad = Pinned("DragPad", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    pad->GetSceneObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    pad->GetSceneObject()->AddComponent<SteeringPad>();

    RectTransform* top = Pinned("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120});
    top->GetSceneObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    for (const char* label : {"Position", "Time", "Speed"})
      Child(label, top)->GetSceneObject()->AddComponent<Graphic>();

    RectTransform* bar = Pinned("Progress", canvas, {0.1f, 1}, {0.9f, 1}, {0.5f, 1}, {0, -180}, {0, 24});
    progress = bar->GetSceneObject()->AddComponent<Image>();
    progress->SetType(ImageType::Filled);
    progress->SetFillMethod(FillMethod::Horizontal);
    progress->raycastTarget = false;

    standings = Pinned("Standings", canvas, {0, 1}, {0, 1}, {0, 1}, {40, -240}, {420, 8 * 56});
    auto* list = standings->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 4;
    list->childForceExpandHeight = false;
    for (int i = 0; i < 8; ++i) {
      RectTransform* row = Child("Row", standings);
      row->GetSceneObject()->AddComponent<LayoutElement>()->preferredHeight = 52;
      row->GetSceneObject()->AddComponent<Image>()->raycastTarget = false;
      auto* cells = row->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
      cells->padding = {8, 8, 4, 4};
      cells->spacing = 6;
      for (const char* cell : {"Rank", "Name", "Gap"}) {
        auto* graphic = Child(cell, row)->GetSceneObject()->AddComponent<Graphic>();
        graphic->raycastTarget = false;
      }
    }
  }
};

void RaceScreenFrame(benchmark::State& state) {
  Runtime runtime;
  RaceScreen screen;
  std::int64_t frame = 0;
  std::size_t vertices = 0;
  auto step = [&] {
    ++frame;
    const float x = 540.0f + 300.0f * static_cast<float>((frame % 120) - 60) / 60.0f;
    screen.events->FeedPointer({1, {x, 600.0f}, true, {}});
    screen.progress->SetFillAmount(static_cast<float>(frame % 600) / 600.0f);
    if (frame % 30 == 0) screen.standings->GetTransform()->GetChild(0)->SetAsLastSibling();
    runtime.RunFrame(kFrame);
    CanvasTraversal::InDrawOrder(UiSystem::Get(), [&](Graphic& graphic, const DrawState&) {
      vertices += graphic.Mesh().Vertices().size();
    });
  };
  for (int i = 0; i < 240; ++i) step();
  const std::uint64_t before = HeapAllocationCount();
  for (auto _ : state) step();
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(HeapAllocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(vertices);
}
BENCHMARK(RaceScreenFrame);

}  // namespace

BENCHMARK_MAIN();
