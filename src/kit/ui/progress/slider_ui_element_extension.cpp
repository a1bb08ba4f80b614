#include "kit/ui/progress/slider_ui_element_extension.h"

#include "kit/ui/ui_element.h"
#include "platform/core/scene_object.h"

namespace Tellwick::Kit::Ui {

using Engine::Vector2;

namespace {
Engine::RectTransform* OwnRect(const Engine::Component& c) {
  return c.GetSceneObject()->GetComponent<Engine::RectTransform>();
}
}  // namespace

Vector2 SliderUiElementExtension::min() const {
  Engine::RectTransform* rect = OwnRect(*this);
  Engine::RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
  if (parent == nullptr) return {};
  // The element's lower corner in the parent's units, measured from the parent's lower corner.
  const Vector2 elementLower = parent->ScreenToLocal(rect->LocalToScreen(rect->LocalRect().Min()));
  return elementLower - parent->LocalRect().Min();
}

Vector2 SliderUiElementExtension::max() const {
  Engine::RectTransform* rect = OwnRect(*this);
  return rect != nullptr ? rect->LocalRect().Size() + min() : min();
}

void SliderUiElementExtension::Initialization() {
  UiElementExtension::Initialization();
  Ui::UiElement* element = UiElement();
  element->onDown.Add(this, &SliderUiElementExtension::OnDown);
  element->onDrag.Add(this, &SliderUiElementExtension::OnDrag);
}

void SliderUiElementExtension::OnEnabled() {
  UiElementExtension::OnEnabled();
  if (Engine::RectTransform* rect = OwnRect(*this)) rect->MarkDirty();
}

Vector2 SliderUiElementExtension::InParent(Vector2 screen) const {
  Engine::RectTransform* rect = OwnRect(*this);
  Engine::RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
  if (parent == nullptr) return screen;
  return parent->ScreenToLocal(screen) - parent->LocalRect().Min();
}

void SliderUiElementExtension::Apply(float value) {
  if (progressBar) progressBar->SetProgress(value, false);
}

// A press and a drag use the same reading: the share of the element's span the pointer has
// crossed, so a press and a drag to the same point give the same value.
void SliderUiElementExtension::OnDown(Core::PointerEventTrigger*, const Engine::PointerEventData& eventData) {
  const Vector2 p = InParent(eventData.position);
  const Vector2 lo = min();
  const Vector2 span = delta();
  const float along = vertical ? (span.y != 0.0f ? (p.y - lo.y) / span.y : 0.0f)
                               : (span.x != 0.0f ? (p.x - lo.x) / span.x : 0.0f);
  Apply(along);
}

void SliderUiElementExtension::OnDrag(Core::PointerEventTrigger* source,
                                      const Engine::PointerEventData& eventData) {
  OnDown(source, eventData);
}

}  // namespace Tellwick::Kit::Ui
