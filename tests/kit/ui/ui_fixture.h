#pragma once
// A 1000 x 500 screen at the reference density with a canvas and an event system, screen areas
// that take pointer events, synthetic pointers fed one frame at a time, and the log kept as lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/rect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"

namespace Tellwick::Kit::Ui {

class LogLines : public Engine::LogSink {
 public:
  LogLines() { Engine::Log::AddSink(this); }
  ~LogLines() override { Engine::Log::RemoveSink(this); }
  void Write(const Engine::LogRecord& record) override { lines.emplace_back(record.message); }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::vector<std::string> lines;
};

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiFixture() {
    Engine::UiScreen::Get().SetSize({1000, 500});
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvasRect = canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  }

  // An inactive object with an image over (x, y, width, height) in screen pixels under parent;
  // add its components, then Activate it.
  Engine::SceneObject* Area(const char* name, Engine::Rect rect, Engine::SceneObject* parent = nullptr) {
    Engine::RectTransform* parentRect =
        parent != nullptr ? parent->GetComponent<Engine::RectTransform>() : canvasRect;
    auto* object = Engine::SceneObject::Create(name, parentRect->GetTransform());
    object->SetActive(false);
    auto* transform = object->AddComponent<Engine::RectTransform>();
    transform->SetAnchors({0, 0}, {0, 0});
    transform->SetPivot({0, 0});
    transform->SetAnchoredPosition(rect.Position() - parentRect->WorldRect().Position());
    transform->SetSizeDelta(rect.Size());
    object->AddComponent<Engine::Image>();
    return object;
  }

  // One frame with these pointers (an empty list: every pointer is gone).
  void Frame(std::initializer_list<Engine::PointerInput> pointers = {}) {
    for (const Engine::PointerInput& p : pointers) events->FeedPointer(p);
    runtime.RunFrame(kFrame);
  }
  static Engine::PointerInput Touch(int id, Engine::Vector2 at, bool pressed = true) {
    return {id, at, pressed, {}};
  }

  Engine::Runtime runtime;
  LogLines log;
  Engine::RectTransform* canvasRect = nullptr;
  Engine::EventSystem* events = nullptr;
};

}  // namespace Tellwick::Kit::Ui
