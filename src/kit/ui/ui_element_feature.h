#pragma once
// Small animations of a UI element's object, driven by curves. A feature finds the nearest
// UiElement at or above it before its first frame and then disables itself; the features that
// animate every frame enable themselves again and run UpdateFeature from their per-frame step.
//
//   ClickFeature              plays its asset once per click in the matching lock state;
//   PointerIsOverFeature      plays its asset forward while the pointer is over, backward after;
//   ScaleFeature              the same with its own scale curves;
//   ChangeImageOnPressFeature shows targetSprite while the element is pressed.

#include "kit/ui/ui_element.h"
#include "kit/ui/ui_element_feature_asset.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/keyframed_curve.h"
#include "platform/ui/image.h"

namespace Tellwick::Kit::Ui {

class UiElementFeature : public Engine::Behaviour {
  ENGINE_OBJECT(UiElementFeature, "Tellwick.Kit.Ui.UiElementFeature", Engine::Behaviour)
 public:
  Engine::Ref<UiElementFeatureAsset> featureAsset;
  Engine::Ref<UiElement> _element;

  static void DeclareFields(Engine::Fields<UiElementFeature>& f) {
    f.Add("featureAsset", &UiElementFeature::featureAsset);
  }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  // Local position from the move curves and local scale from the scale curves at time t.
  virtual void ApplyFeature(float t);
  virtual void UpdateFeature() {}
};

class ClickFeature : public UiElementFeature {
  ENGINE_OBJECT(ClickFeature, "Tellwick.Kit.Ui.ClickFeature", UiElementFeature)
 public:
  bool whenLocked = false;

  static void DeclareFields(Engine::Fields<ClickFeature>& f) {
    f.Add("whenLocked", &ClickFeature::whenLocked);
  }

  void OnBeforeFirstFrame() override;
  void OnClicked(Tellwick::Kit::Core::PointerEventTrigger* source, const Engine::PointerEventData& eventData);

 private:
  Engine::Routine Play();
};

class PointerIsOverFeature : public UiElementFeature {
  ENGINE_OBJECT(PointerIsOverFeature, "Tellwick.Kit.Ui.PointerIsOverFeature", UiElementFeature)
 public:
  float maxT = 0.0f;
  float t = 0.0f;

  void OnBeforeFirstFrame() override;
  void UpdateFeature() override;
};

class ScaleFeature : public UiElementFeature {
  ENGINE_OBJECT(ScaleFeature, "Tellwick.Kit.Ui.ScaleFeature", UiElementFeature)
 public:
  Engine::KeyframedCurve scaleX;
  Engine::KeyframedCurve scaleY;
  float maxT = 0.0f;
  float t = 0.0f;

  static void DeclareFields(Engine::Fields<ScaleFeature>& f) {
    f.Add("scaleX", &ScaleFeature::scaleX);
    f.Add("scaleY", &ScaleFeature::scaleY);
  }

  void OnBeforeFirstFrame() override;
  void UpdateFeature() override;
};

class ChangeImageOnPressFeature : public UiElementFeature {
  ENGINE_OBJECT(ChangeImageOnPressFeature, "Tellwick.Kit.Ui.ChangeImageOnPressFeature", UiElementFeature)
 public:
  Engine::ImageSprite targetSprite;
  Engine::Ref<Engine::Image> image;
  Engine::ImageSprite defaultSprite;

  static void DeclareFields(Engine::Fields<ChangeImageOnPressFeature>& f) {
    f.Add("targetSprite", &ChangeImageOnPressFeature::targetSprite);
  }

  void OnBeforeFirstFrame() override;
  void UpdateFeature() override;

 private:
  // The sprite is swapped only when the press state changes, so a held press copies nothing.
  int _shown = -1;
};

}  // namespace Tellwick::Kit::Ui
