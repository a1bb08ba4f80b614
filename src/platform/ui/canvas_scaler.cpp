#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/math/scalar_math.h"

namespace Engine {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
  float scale = scaleFactor;
  if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = Math::Clamp01(matchWidthOrHeight);
    scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace Engine
