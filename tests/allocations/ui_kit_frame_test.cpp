// A screen of kit UI elements allocates nothing in a steady frame: one finger holds a button
// (its hold counting every frame, its pressed image shown), another drags across a row while the
// mouse hovers an element with a hover animation, a preview fills a progress bar and starts it over,
// and the manager reloads every element.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "kit/ui/button.h"
#include "kit/ui/progress/progress_bar.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_element_feature.h"
#include "kit/ui/ui_elements_preview.h"
#include "kit/ui/ui_manager.h"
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

class LineCount : public Engine::LogSink {
 public:
  void Write(const Engine::LogRecord&) override { ++lines; }
  std::uint64_t lines = 0;
};

TEST(SteadyUiKitFrame, HeldDraggedAndHoveredElementsAllocateNothing) {
  Engine::Runtime runtime;
  LineCount sink;
  Engine::Log::AddSink(&sink);
  Engine::UiScreen::Get().SetSize({1000, 500});
  auto* canvasObject = Engine::SceneObject::Create("Canvas");
  auto* canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
  canvasObject->AddComponent<Engine::Canvas>();
  auto* events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  UiElementFeatureAsset hover;
  hover.scaleCurveX = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
  hover.scaleCurveY = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
  std::vector<UiElement*> elements;
  for (int i = 0; i < 8; ++i) {
    auto* object = Engine::SceneObject::Create("row" + std::to_string(i), canvasRect->GetTransform());
    object->SetActive(false);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100.0f * static_cast<float>(i), 100});
    rect->SetSizeDelta({90, 90});
    object->AddComponent<Engine::Image>();
    elements.push_back(object->AddComponent<UiElement>());
    object->AddComponent<Button>();
    object->AddComponent<UiElementEffectExtension>();
    object->AddComponent<ChangeImageOnPressFeature>()->targetSprite = {"ui", "pressed", {10, 10}, {}, {}};
    // The hover animation moves and scales a child, as features set the local position too.
    auto* art = Engine::SceneObject::Create("art", object->GetTransform());
    art->AddComponent<PointerIsOverFeature>()->featureAsset = &hover;
    object->SetActive(true);
  }

  auto* barObject = Engine::SceneObject::Create("bar", canvasRect->GetTransform());
  barObject->SetActive(false);
  barObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 40});
  auto* fill =
      Engine::SceneObject::Create("fill", barObject->GetTransform())->AddComponent<Engine::RectTransform>();
  barObject->AddComponent<UiElement>();
  auto* bar = barObject->AddComponent<ProgressBar>();
  bar->fill = fill;
  barObject->SetActive(true);
  Engine::SceneObject::Create("preview")->AddComponent<UiElementsPreview>()->progressBar = bar;
  float heard = 0.0f;
  int restarts = 0;
  bar->onChanged.Add([&heard, &restarts](ProgressBarBase* source) {
    if (source->Progress() < heard) ++restarts;
    heard = source->Progress();
  });

  // The dragging finger swings inside its element, so the drag never leaves it.
  float x = 240;
  auto frame = [&] {
    events->FeedPointer({1, {150, 150}, true, {}});
    events->FeedPointer({2, {x, 150}, true, {}});
    events->FeedPointer({-1, {750, 150}, false, {}});
    runtime.RunFrame(1.0f / 60.0f);
    x = x == 240 ? 270 : 240;
  };
  // Past the hold time, the hover animation's end and every effect, with the drag under way.
  for (int i = 0; i < 240; ++i) frame();
  ASSERT_TRUE(elements[1]->holdTimeReached);
  ASSERT_TRUE(elements[7]->IsOver());
  ASSERT_TRUE(elements[2]->IsDrag());

  const std::uint64_t lines = sink.lines;
  bar->Progress(0.5f);  // so it reaches the end a second into the measured frames
  const int restartsBefore = restarts;
  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i < 120; ++i) frame();
  const std::uint64_t made = HeapAllocationCount() - before;
  EXPECT_EQ(lines, sink.lines) << "steady frames log nothing";
  EXPECT_EQ(0u, made);
  EXPECT_GT(elements[1]->CurrentHoldTime(), 5.0f) << "the hold was counted through the measured frames";
  EXPECT_EQ(restartsBefore + 1, restarts) << "the bar started over once during the measured frames";
  Engine::Log::RemoveSink(&sink);
}

}  // namespace
