#pragma once
// A screen of the kit's everyday widgets for measuring steady frames: a canvas scaled from
// 1080 x 1920 with a full-screen joystick pad, a fill progress bar with a text printing its value, a
// plain progress bar resized on each reload, a label showing the running game time and a switch
// toggle at rest. Step() moves one held touch across the pad and sets both bars, then runs a frame.

#include <cstdint>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/joystick/ui_joystick_controller.h"
#include "kit/ui/progress/progress_bar.h"
#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/text/progress_bar_text_extension.h"
#include "kit/ui/text/value_text_extension.h"
#include "kit/ui/toggles/switch_toggle_button.h"
#include "kit/ui/ui_element.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"

namespace KitWidgets {

using namespace Engine;
using namespace Tellwick::Kit::Ui;

inline RectTransform* Box(const char* name, Transform* parent, Vector2 position, Vector2 size) {
  auto* object = SceneObject::Create(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

struct KitScreen {
  KitScreen() {
    UiScreen::Get().SetSize({1080.0f, 1920.0f});
    auto* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1080.0f, 1920.0f};
    canvasObject->AddComponent<CanvasHelper>();
    Transform* root = canvasObject->GetTransform();
    events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();

    auto* pad = Box("Pad", root, {0, 0}, {1080, 1920});
    pad->GetSceneObject()->AddComponent<Image>();
    auto* trigger = pad->GetSceneObject()->AddComponent<UiElement>();
    auto* cursor = Box("Cursor", root, {0, 0}, {200, 200});
    auto* knob = Box("Knob", cursor->GetTransform(), {0, 0}, {80, 80});
    auto* joystickObject = SceneObject::Create("Joystick", root);
    joystickObject->SetActive(false);
    joystickObject->AddComponent<RectTransform>();
    joystick = joystickObject->AddComponent<UiJoystickController>();
    joystick->triggerSource = trigger;
    joystick->cursor = cursor;
    joystick->pointer = knob;
    joystickObject->SetActive(true);

    auto* barRect = Box("Fill bar", root, {0, 800}, {600, 40});
    auto* image = barRect->GetSceneObject()->AddComponent<Image>();
    image->raycastTarget = false;
    fillBar = barRect->GetSceneObject()->AddComponent<SimpleFillProgressBar>();
    fillBar->fill = image;
    auto* valueRect = Box("Value", root, {0, 740}, {200, 40});
    valueLabel = valueRect->GetSceneObject()->AddComponent<RichTextLabel>();
    valueRect->GetSceneObject()->AddComponent<ProgressBarTextExtension>()->progressBar = fillBar;

    auto* plainRect = Box("Plain bar", root, {0, 600}, {600, 40});
    plainBar = plainRect->GetSceneObject()->AddComponent<ProgressBar>();
    plainBar->fill = Box("Fill", plainRect->GetTransform(), {0, 0}, {10, 40});
    plainBar->Initialize(true);

    auto* clockObject = Box("Clock", root, {0, 500}, {300, 40})->GetSceneObject();
    clockObject->SetActive(false);
    clockLabel = clockObject->AddComponent<RichTextLabel>();
    clockLabel->SetText("{{v}} {{time}}");
    clockObject->AddComponent<ValueTextExtension>();
    clockObject->SetActive(true);

    auto* switchRect = Box("Switch", root, {0, 300}, {120, 60});
    switchRect->GetSceneObject()->SetActive(false);
    switchRect->GetSceneObject()->AddComponent<Image>();
    switchRect->GetSceneObject()->AddComponent<UiElement>();
    toggle = switchRect->GetSceneObject()->AddComponent<SwitchToggleButton>();
    toggle->offPosition = Box("Off", switchRect->GetTransform(), {-30, 0}, {10, 10});
    toggle->onPosition = Box("On", switchRect->GetTransform(), {30, 0}, {10, 10});
    toggle->handle = Box("Handle", switchRect->GetTransform(), {-30, 0}, {50, 50});
    switchRect->GetSceneObject()->SetActive(true);
  }

  EventSystem* events = nullptr;
  UiJoystickController* joystick = nullptr;
  SimpleFillProgressBar* fillBar = nullptr;
  ProgressBar* plainBar = nullptr;
  SwitchToggleButton* toggle = nullptr;
  RichTextLabel* valueLabel = nullptr;
  RichTextLabel* clockLabel = nullptr;
};

// One frame of a steady gesture. frame counts from 1.
inline void Step(Runtime& runtime, KitScreen& screen, std::int64_t frame) {
  const float x = 540.0f + 300.0f * static_cast<float>((frame % 120) - 60) / 60.0f;
  // One press held throughout: a gesture's start and end log lines and start the press's hold
  // routine, which is not a steady frame.
  screen.events->FeedPointer({1, {x, 1000.0f}, true, {}});
  const float value = static_cast<float>(frame % 600) / 600.0f;
  screen.fillBar->SetProgress(value);
  screen.plainBar->progress = value;
  runtime.RunFrame(1.0f / 60.0f);
}

}  // namespace KitWidgets
