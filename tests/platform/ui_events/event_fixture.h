/*
 * Tests place image rectangles with Area, attach recorders with Listen, push pointer states
 * through Frame and compare the lines that TakeLog returns. Frame feeds the event system first and
 * then runs one runtime frame, during which the handlers append to the log. Because the recorders
 * share that log, the order of its lines is the order of the calls across objects. A recorder
 * receives just the events whose handler interfaces it implements, so choosing a recorder type
 * also chooses which object can take a press, a drag or a hover.
 */
#pragma once
// A 1000 x 500 screen at the reference density, a canvas over it, an event system, and objects
// that write every pointer event they receive into one shared log.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"
#include "platform/ui_events/pointer_handlers.h"

namespace Engine {

// Every kind of pointer event, logged as "<event>:<object>", with "#<id>" for pointers other than 0.
class FullRecorder : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public ScrollHandler {
  ENGINE_OBJECT(FullRecorder, "Tests.FullRecorder", Behaviour)
 public:
  // Borrowed from the fixture and set by Listen. It must be set before the first event arrives,
  // because Note writes through it without a check.
  std::vector<std::string>* log = nullptr;
  // These are copies, so an early drag can still be compared after later frames have moved the
  // pointer on.
  std::vector<PointerEventData> drags;  // the records drag events came with
  PointerEventData lastClick;

  // Objects are told apart by name alone, so areas in one test need different names. Touch 1
  // pressing "left" gives "down:left#1", the mouse gives "down:left".
  void Note(const char* event, const PointerEventData& data) {
    std::string line = std::string(event) + ":" + GetSceneObject()->GetName();
    if (data.pointerId != 0) line += "#" + std::to_string(data.pointerId);
    log->push_back(line);
  }
  void OnPointerEnter(PointerEventData& d) override { Note("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Note("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override {
    lastClick = d;
    Note("click", d);
  }
  void OnInitializePotentialDrag(PointerEventData& d) override { Note("init", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
  void OnDrag(PointerEventData& d) override {
    drags.push_back(d);
    Note("drag", d);
  }
  void OnEndDrag(PointerEventData& d) override { Note("end", d); }
  void OnScroll(PointerEventData& d) override { Note("scroll", d); }
};

// Enter and exit only.
class HoverRecorder : public Behaviour, public PointerEnterHandler, public PointerExitHandler {
  ENGINE_OBJECT(HoverRecorder, "Tests.HoverRecorder", Behaviour)
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerEnter(PointerEventData& d) override {
    // No pointer id is added, so two pointers entering the same object leave two equal lines.
    log->push_back("enter:" + GetSceneObject()->GetName());
  }
  void OnPointerExit(PointerEventData& d) override { log->push_back("exit:" + GetSceneObject()->GetName()); }
};

// A button: down, up and click, no drag.
class ButtonRecorder : public Behaviour,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler {
  ENGINE_OBJECT(ButtonRecorder, "Tests.ButtonRecorder", Behaviour)
 public:
  std::vector<std::string>* log = nullptr;
  // Same line format as FullRecorder, so a touch with id 1 shows up as "down:button#1".
  void Note(const char* event, const PointerEventData& data) {
    std::string line = std::string(event) + ":" + GetSceneObject()->GetName();
    if (data.pointerId != 0) line += "#" + std::to_string(data.pointerId);
    log->push_back(line);
  }
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("click", d); }
};

// A drag surface: potential drag, begin, drag, end.
class DragRecorder : public Behaviour,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
  ENGINE_OBJECT(DragRecorder, "Tests.DragRecorder", Behaviour)
 public:
  std::vector<std::string>* log = nullptr;
  void OnInitializePotentialDrag(PointerEventData& d) override {
    // The pointer id is left out here, so a drag by touch 1 still reads "init:list".
    log->push_back("init:" + GetSceneObject()->GetName());
  }
  void OnBeginDrag(PointerEventData& d) override { log->push_back("begin:" + GetSceneObject()->GetName()); }
  void OnDrag(PointerEventData& d) override { log->push_back("drag:" + GetSceneObject()->GetName()); }
  void OnEndDrag(PointerEventData& d) override { log->push_back("end:" + GetSceneObject()->GetName()); }
};

class EventFixture : public ::testing::Test {
 protected:
  EventFixture() {
    // The size is set before the canvas exists, so the canvas is created on a screen that already
    // measures 1000 x 500.
    UiScreen::Get().SetSize({1000, 500});
    auto* canvasObject = SceneObject::Create("Canvas");
    canvasRect = canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  // An image over the rectangle (x, y, width, height) in screen pixels, under parent.
  SceneObject* Area(const char* name, Rect rect, RectTransform* parent = nullptr) {
    auto* object = SceneObject::Create(name, (parent != nullptr ? parent : canvasRect)->GetTransform());
    auto* transform = object->AddComponent<RectTransform>();
    // With anchors and pivot at the lower-left corner, the anchored position is simply the offset
    // from the parent's corner to this one's.
    transform->SetAnchors({0, 0}, {0, 0});
    transform->SetPivot({0, 0});
    // Turns screen pixels into an offset within the parent: x 300 under a parent starting at x 100
    // becomes 200. The parent must already be in place, since its rectangle is read here.
    const Rect parentWorld = (parent != nullptr ? parent : canvasRect)->WorldRect();
    transform->SetAnchoredPosition(rect.Position() - parentWorld.Position());
    transform->SetSizeDelta(rect.Size());
    object->AddComponent<Image>();
    return object;
  }
  template <class T>
  T* Listen(SceneObject* object) {
    auto* recorder = object->AddComponent<T>();
    // Set right after the component is added and before a frame can deliver events to it.
    recorder->log = &log;
    return recorder;
  }

  // One frame with these pointers (an empty list: every pointer is gone).
  void Frame(std::initializer_list<PointerInput> pointers) {
    // A held pointer has to be passed again in each frame. One that is left out counts as gone,
    // and is released first if it was pressed.
    for (const PointerInput& p : pointers) events->FeedPointer(p);
    // The fixed step makes 60 calls one second of simulated time.
    runtime.RunFrame(1.0f / 60.0f);
  }
  // Touches default to pressed and the mouse to hovering. The last field is the wheel movement,
  // zero in both.
  static PointerInput Touch(int id, Vector2 at, bool pressed = true) { return {id, at, pressed, {}}; }
  static PointerInput Mouse(Vector2 at, bool pressed = false) { return {0, at, pressed, {}}; }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    // The swap empties the log but keeps the vector itself in place, so the recorders' pointers
    // stay valid and the next call returns only newer lines.
    taken.swap(log);
    return taken;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  Runtime runtime;
  RectTransform* canvasRect = nullptr;
  // Frame feeds this system even when another one is current.
  EventSystem* events = nullptr;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace Engine
