/*
 * Turns the trigger's down, drag, end-drag and up events into a knob offset and a curve-shaped
 * velocity. The press stores downPos and each drag is measured from it, so a drag relies on the
 * press before it. The handlers write through RawVelocity, which keeps rawVelocity, the knob and
 * velocity in step; release, end of drag and disabling send zero down the same path.
 */
#include "kit/ui/joystick/ui_joystick_controller.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/rect_placement.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace Tellwick::Kit::Ui {

using Engine::Vector2;

namespace {
// Evaluates the curve on the magnitude and puts the sign back, so both directions respond alike:
// if the curve gives 0.25 at 0.5, an input of -0.5 gives -0.25.
float Shape(const Engine::KeyframedCurve& curve, float value) {
  const float shaped = curve.Evaluate(value >= 0.0f ? value : -value);
  return value >= 0.0f ? shaped : -shaped;
}
}  // namespace

void UiJoystickController::RawVelocity(Vector2 value) {
  rawVelocity = value;
  if (pointer && cursor) {
    const Vector2 size = cursor->LocalRect().Size();
    // Half the base's size is full travel: in a base 200 wide, x = 0.5 puts the knob 50 from its
    // anchor.
    pointer->SetAnchoredPosition({value.x * size.x * 0.5f, value.y * size.y * 0.5f});
  }
  velocity = {Shape(velocityCurve, value.x), Shape(velocityCurve, value.y)};
}

Vector2 UiJoystickController::VelocityClamped() const {
  return {std::clamp(rawVelocity.x, -1.0f, 1.0f), std::clamp(rawVelocity.y, -1.0f, 1.0f)};
}

void UiJoystickController::Initialization() {
  UiElementExtension::Initialization();
  if (!triggerSource) {
    Engine::Log::Warning(this, "Joystick without a trigger source: {0}", GetSceneObject()->GetName());
    return;
  }
  triggerSource->Initialize();
  camera = Engine::Camera::Main();
  triggerSource->onDrag.Add(this, &UiJoystickController::OnTriggerDrag);
  triggerSource->onDown.Add(this, &UiJoystickController::OnTriggerDown);
  triggerSource->onUp.Add(this, &UiJoystickController::OnTriggerUp);
  triggerSource->onEndDrag.Add(this, &UiJoystickController::OnTriggerEndDrag);
}

void UiJoystickController::OnEnabled() {
  UiElementExtension::OnEnabled();
  ShowCursor(false);
}

void UiJoystickController::OnDisabled() {
  UiElementExtension::OnDisabled();
  RawVelocity({0.0f, 0.0f});
}

void UiJoystickController::ShowCursor(bool shown) {
  if (cursor) cursor->GetSceneObject()->SetActive(shown);
}

void UiJoystickController::OnTriggerDown(Core::PointerEventTrigger*,
                                         const Engine::PointerEventData& eventData) {
  Engine::Log::Info("Joystick down");
  downPos = eventData.position;
  // The base is placed here but shown only by the first drag, so a plain tap displays nothing.
  if (cursor) PlaceAtScreenPoint(*cursor, downPos);
}

void UiJoystickController::OnTriggerDrag(Core::PointerEventTrigger*,
                                         const Engine::PointerEventData& eventData) {
  ShowCursor(true);
  currentPos = eventData.position;
  const Ui::UiElement* element = UiElement();
  const CanvasHelper* helper = element != nullptr ? element->canvasHelper.Get() : nullptr;
  // Without a canvas helper the factor is 0, so the drag reads as no deflection.
  const float toCanvas = helper != nullptr ? helper->scaleFactorInv : 0.0f;
  Vector2 d = (eventData.position - downPos) * toCanvas;
  d = radius > 0.0f ? d / radius : Vector2{};
  const float squared = d.x * d.x + d.y * d.y;
  // Shortens long drags without turning them: with radius 100 and a factor of 0.5, 300 pixels are
  // 150 units or 1.5 radii, cut to 1. Shorter drags keep their length.
  if (squared > 1.0f) d = d / std::sqrt(squared);
  RawVelocity(d);
  if (!didBegin) {
    didBegin = true;
    onBeginDrag.Raise();
  }
}

void UiJoystickController::OnTriggerEndDrag(Core::PointerEventTrigger*, const Engine::PointerEventData&) {
  ShowCursor(false);
  RawVelocity({0.0f, 0.0f});
  onEndDrag.Raise();
  didBegin = false;
}

void UiJoystickController::OnTriggerUp(Core::PointerEventTrigger*, const Engine::PointerEventData&) {
  Engine::Log::Info("Joystick up");
  RawVelocity({0.0f, 0.0f});
  ShowCursor(false);
}

}  // namespace Tellwick::Kit::Ui
