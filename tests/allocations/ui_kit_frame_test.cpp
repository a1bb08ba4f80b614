// A screen of kit UI elements allocates nothing in a steady frame: one finger holds a button
// (its hold counting every frame, its pressed image shown), another drags across a row while the
// mouse hovers an element with a hover animation, a preview fills a progress bar and starts it over,
// and the manager reloads every element.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "counting_allocator.h"
#include "kit/ui/progress/progress_bar.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_elements_preview.h"
#include "kit/ui/ui_manager.h"
#include "kit_element_row_screen.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/ui/rect_transform.h"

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
  KitElements::ElementRowScreen screen;
  std::vector<UiElement*>& elements = screen.elements;
  Engine::RectTransform* canvasRect = screen.canvas;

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

  auto frame = [&] { screen.Step(runtime); };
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
