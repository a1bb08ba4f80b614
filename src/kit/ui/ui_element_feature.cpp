/*
 * Animates an object's transform or sprite from the state of the nearest UiElement. The base
 * start-up finds that element and disables the component, so per-frame features must call it first
 * and enable themselves afterwards. From then on OnFrame leads to UpdateFeature, which advances a
 * clock or checks the press state. ClickFeature stays disabled and plays through a routine started
 * by the click event.
 */
#include "kit/ui/ui_element_feature.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"

namespace Tellwick::Kit::Ui {

namespace {

// Moves the clock toward maxT while the pointer is over the element, back toward 0 otherwise.
float StepHoverClock(float t, float maxT, const UiElement* element) {
  const float dt = Engine::Time::DeltaTime();
  const bool over = element != nullptr && element->IsOver();
  // With maxT 0.25 and frames of 0.1, hovering gives 0.1, 0.2, 0.25 and then holds; leaving gives
  // 0.15, 0.05, 0. The inner max keeps the upper bound from going below 0, as std::clamp requires
  // ordered bounds.
  return std::clamp(over ? t + dt : t - dt, 0.0f, std::max(maxT, 0.0f));
}

}  // namespace

void UiElementFeature::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  _element = GetSceneObject()->GetComponentInParent<UiElement>();
  SetEnabled(false);
}

void UiElementFeature::OnFrame() {
  Behaviour::OnFrame();
  UpdateFeature();
}

void UiElementFeature::ApplyFeature(float t) {
  const UiElementFeatureAsset* asset = featureAsset.Get();
  if (asset == nullptr) return;
  Engine::Transform* transform = GetTransform();
  // Writes absolute values, so the object's authored local position and scale are replaced and its
  // local z becomes 0.
  transform->SetLocalPosition({asset->moveCurveX(t), asset->moveCurveY(t), 0.0f});
  transform->SetLocalScale({asset->scaleCurveX(t), asset->scaleCurveY(t), 1.0f});
}

void ClickFeature::OnBeforeFirstFrame() {
  UiElementFeature::OnBeforeFirstFrame();
  if (UiElement* element = _element.Get()) element->onClick.Add(this, &ClickFeature::OnClicked);
}

void ClickFeature::OnClicked(Tellwick::Kit::Core::PointerEventTrigger* source,
                             const Engine::PointerEventData& eventData) {
  const UiElement* element = _element.Get();
  // The lock state must match exactly: with whenLocked true, clicks on an unlocked element play
  // nothing.
  if (element == nullptr || element->locked != whenLocked || !featureAsset) return;
  StartRoutine(Play());
}

Engine::Routine ClickFeature::Play() {
  float t = 0.0f;
  const float length = featureAsset ? featureAsset->GetMaxTime() : 0.0f;
  while (t < length) {
    // Advancing before applying makes the last step land on the end: length 0.25 with frames of
    // 0.1 applies 0.1, 0.2 and 0.25. A length of 0 applies nothing.
    t = std::clamp(t + Engine::Time::DeltaTime(), 0.0f, length);
    ApplyFeature(t);
    co_await Engine::NextFrame();
  }
}

void PointerIsOverFeature::OnBeforeFirstFrame() {
  UiElementFeature::OnBeforeFirstFrame();
  SetEnabled(true);
  maxT = featureAsset ? featureAsset->GetMaxTime() : 0.0f;
  t = 0.0f;
}

void PointerIsOverFeature::UpdateFeature() {
  t = StepHoverClock(t, maxT, _element.Get());
  ApplyFeature(t);
}

void ScaleFeature::OnBeforeFirstFrame() {
  UiElementFeature::OnBeforeFirstFrame();
  SetEnabled(true);
  // The later end of the two curves, so neither is cut short.
  maxT = std::max(scaleX.LastKeyTime(), scaleY.LastKeyTime());
  t = 0.0f;
}

void ScaleFeature::UpdateFeature() {
  t = StepHoverClock(t, maxT, _element.Get());
  GetTransform()->SetLocalScale({scaleX(t), scaleY(t), 1.0f});
}

void ChangeImageOnPressFeature::OnBeforeFirstFrame() {
  UiElementFeature::OnBeforeFirstFrame();
  SetEnabled(true);
  image = GetComponent<Engine::Image>();
  // Whatever sprite the image shows at this moment is the one restored on release.
  if (const Engine::Image* own = image.Get()) defaultSprite = own->Sprite();
  // Matches neither 0 nor 1, so the first update sets a sprite whatever the press state.
  _shown = -1;
}

void ChangeImageOnPressFeature::UpdateFeature() {
  Engine::Image* target = image.Get();
  if (target == nullptr) return;
  const UiElement* element = _element.Get();
  const int pressed = element != nullptr && element->IsPress() ? 1 : 0;
  if (pressed == _shown) return;
  _shown = pressed;
  target->SetSprite(pressed == 1 ? targetSprite : defaultSprite);
}

}  // namespace Tellwick::Kit::Ui
