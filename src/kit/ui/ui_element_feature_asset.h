#pragma once
// A small transform animation for UI element features: scale and position curves over seconds.
// targetScale and scaleToCurve are authored data that nothing plays; rotateCurveZ only lengthens
// the animation.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/math/keyframed_curve.h"
#include "platform/math/vector2.h"

namespace Tellwick::Kit::Ui {

class UiElementFeatureAsset : public Engine::Asset {
  ENGINE_OBJECT(UiElementFeatureAsset, "Tellwick.Kit.Ui.UiElementFeatureAsset", Engine::Asset)
 public:
  Engine::KeyframedCurve scaleCurveX;
  Engine::KeyframedCurve scaleCurveY;
  Engine::Vector2 targetScale;
  Engine::KeyframedCurve scaleToCurve;
  Engine::KeyframedCurve rotateCurveZ;
  Engine::KeyframedCurve moveCurveX;
  Engine::KeyframedCurve moveCurveY;

  static void DeclareFields(Engine::Fields<UiElementFeatureAsset>& f) {
    f.Add("scaleCurveX", &UiElementFeatureAsset::scaleCurveX);
    f.Add("scaleCurveY", &UiElementFeatureAsset::scaleCurveY);
    f.Add("targetScale", &UiElementFeatureAsset::targetScale);
    f.Add("scaleToCurve", &UiElementFeatureAsset::scaleToCurve);
    f.Add("rotateCurveZ", &UiElementFeatureAsset::rotateCurveZ);
    f.Add("moveCurveX", &UiElementFeatureAsset::moveCurveX);
    f.Add("moveCurveY", &UiElementFeatureAsset::moveCurveY);
  }

  // The latest last-key time of the scale and rotation curves; the move curves do not count.
  float GetMaxTime() const;
};

}  // namespace Tellwick::Kit::Ui
