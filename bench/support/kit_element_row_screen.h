#pragma once
// A screen of kit UI elements for measuring steady frames: eight elements in a row on a canvas, each
// with a button, an effect extension, a pressed-image feature and a hover animation on a child. Step()
// holds one finger on the second element, swings a second finger inside the third (so its drag never
// leaves it), hovers the mouse over the eighth, then runs a frame.

#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_effect_extension.h"
#include "kit/ui/ui_element_feature.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"

namespace KitElements {

using namespace Tellwick::Kit::Ui;

struct ElementRowScreen {
  Engine::RectTransform* canvas = nullptr;
  Engine::EventSystem* events = nullptr;
  UiElementFeatureAsset hover;
  std::vector<UiElement*> elements;
  float dragX = 240;

  ElementRowScreen() {
    Engine::UiScreen::Get().SetSize({1000, 500});
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    events = Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    hover.scaleCurveX = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
    hover.scaleCurveY = Engine::KeyframedCurve::Linear(0, 1, 0.2f, 1.2f);
    for (int i = 0; i < 8; ++i) {
      auto* object = Engine::SceneObject::Create("row" + std::to_string(i), canvas->GetTransform());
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
  }

  void Step(Engine::Runtime& runtime) {
    events->FeedPointer({1, {150, 150}, true, {}});
    events->FeedPointer({2, {dragX, 150}, true, {}});
    events->FeedPointer({-1, {750, 150}, false, {}});
    runtime.RunFrame(1.0f / 60.0f);
    dragX = dragX == 240 ? 270 : 240;
  }
};

}  // namespace KitElements
