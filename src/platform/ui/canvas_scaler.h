#pragma once
// How big a canvas unit is on the screen. Constant: a fixed factor. Scale with screen size: the
// screen is compared with a reference resolution, matching its width (match 0), its height
// (match 1) or a blend, averaged in log space so that halving one side and doubling the other
// cancel out at match 0.5.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/vector2.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
  ENGINE_OBJECT(CanvasScaler, "Engine.CanvasScaler", Component)
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  static void DeclareFields(Fields<CanvasScaler>& f) {
    f.Add("uiScaleMode", &CanvasScaler::uiScaleMode);
    f.Add("scaleFactor", &CanvasScaler::scaleFactor);
    f.Add("referenceResolution", &CanvasScaler::referenceResolution);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }

  // Screen pixels per canvas unit for this screen size; never zero or negative.
  float ScaleFor(Vector2 screenSize) const;

 private:
  // Every rect transform query below the canvas asks for the factor, so the last answer is kept
  // with what it was computed from.
  struct Cached {
    CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 0.0f;
    Vector2 reference;
    float match = 0.0f;
    Vector2 screen;
    float result = 0.0f;
  };
  mutable Cached _cached;
};

}  // namespace Engine

ENGINE_ENUM(Engine::CanvasScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})
