#pragma once
// A floating on-screen joystick: the cursor appears where the finger goes down on the trigger
// area, and dragging away from that point gives a velocity of length at most 1 (in units of
// radius, canvas units), shaped per axis by velocityCurve.

#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_extension.h"
#include "platform/camera/camera.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_events/pointer_event_data.h"

namespace Tellwick::Kit::Ui {

class UiJoystickController : public UiElementExtension {
  ENGINE_OBJECT(UiJoystickController, "Tellwick.Kit.Ui.UiJoystickController", UiElementExtension)
 public:
  // Once per gesture, at its first drag event.
  Engine::Event<> onBeginDrag;
  Engine::Event<> onEndDrag;
  Engine::Ref<Ui::UiElement> triggerSource;
  Engine::Vector2 rawVelocity;
  Engine::Vector2 velocity;
  float radius = 100.0f;
  // The base shown at the press point, and the knob inside it.
  Engine::Ref<Engine::RectTransform> cursor;
  Engine::Ref<Engine::RectTransform> pointer;
  Engine::KeyframedCurve velocityCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Screen pixels.
  Engine::Vector2 downPos;
  Engine::Vector2 currentPos;
  Engine::Ref<Engine::Camera> camera;
  bool didBegin = false;

  static void DeclareFields(Engine::Fields<UiJoystickController>& f) {
    f.Add("triggerSource", &UiJoystickController::triggerSource);
    f.Add("radius", &UiJoystickController::radius);
    f.Add("cursor", &UiJoystickController::cursor);
    f.Add("pointer", &UiJoystickController::pointer);
    f.Add("velocityCurve", &UiJoystickController::velocityCurve);
  }

  Engine::Vector2 RawVelocity() const { return rawVelocity; }
  // Moves the knob and shapes velocity through the curve.
  void RawVelocity(Engine::Vector2 value);
  Engine::Vector2 Velocity() const { return velocity; }
  Engine::Vector2 VelocityClamped() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  void Initialization() override;

 private:
  void ShowCursor(bool shown);
  void OnTriggerDown(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
  void OnTriggerDrag(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
  void OnTriggerEndDrag(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
  void OnTriggerUp(Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);
};

}  // namespace Tellwick::Kit::Ui
