#pragma once
// A 1000 x 500 screen, a root canvas at a chosen scale factor, an event system fed synthetic
// pointers, and kit elements made as rectangles in screen pixels.

#include <gtest/gtest.h>

#include <initializer_list>

#include "kit/ui/ui_element.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/pointer_input.h"

namespace Tellwick::Kit::Ui {

class UiKitFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit UiKitFixture(float scaleFactor = 1.0f) {
    Engine::UiScreen::Get().SetSize({1000.0f, 500.0f});
    canvasObject = Engine::SceneObject::Create("Canvas");
    canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    scaler->scaleFactor = scaleFactor;
    events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  }

  // A raycast-target rectangle at (x, y, width, height) in screen pixels, under parent (the
  // canvas when null), pivot and anchors at its parent's lower-left corner.
  Engine::SceneObject* Area(const char* name, Engine::Rect rect, Engine::RectTransform* parent = nullptr) {
    Engine::RectTransform* under = parent != nullptr ? parent : canvasRect;
    auto* object = Engine::SceneObject::Create(name, under->GetTransform());
    auto* transform = object->AddComponent<Engine::RectTransform>();
    transform->SetAnchors({0, 0}, {0, 0});
    transform->SetPivot({0, 0});
    const Engine::Vector2 scale = under->WorldScale();
    const Engine::Vector2 offset = rect.Position() - under->WorldRect().Position();
    transform->SetAnchoredPosition({offset.x / scale.x, offset.y / scale.y});
    transform->SetSizeDelta({rect.width / scale.x, rect.height / scale.y});
    object->AddComponent<Engine::Image>();
    return object;
  }
  Ui::UiElement* Element(const char* name, Engine::Rect rect, Engine::RectTransform* parent = nullptr) {
    return Area(name, rect, parent)->AddComponent<Ui::UiElement>();
  }

  // One frame with these pointers held (an empty list: every pointer is up).
  void Frame(std::initializer_list<Engine::PointerInput> pointers = {}) {
    for (const Engine::PointerInput& p : pointers) events->FeedPointer(p);
    runtime.RunFrame(kFrame);
  }
  static Engine::PointerInput Touch(Engine::Vector2 at, int id = 0) { return {id, at, true, {}}; }
  // Press at from, move to to over a few frames, and optionally release.
  void Drag(Engine::Vector2 from, Engine::Vector2 to, bool release = true) {
    Frame({Touch(from)});
    for (int step = 1; step <= 4; ++step)
      Frame({Touch(from + (to - from) * (static_cast<float>(step) / 4.0f))});
    if (release) Frame();
  }
  void Click(Engine::Vector2 at) {
    Frame({Touch(at)});
    Frame();
  }

  Engine::Runtime runtime;
  Engine::SceneObject* canvasObject = nullptr;
  Engine::RectTransform* canvasRect = nullptr;
  Engine::Canvas* canvas = nullptr;
  Engine::EventSystem* events = nullptr;
};

}  // namespace Tellwick::Kit::Ui
