/*
 * Computes the canvas scale and reuses the last result while the settings and screen size are
 * exactly the same.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/math/scalar_math.h"

namespace Engine {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
  const Cached& c = _cached;
  // A result of 0 marks the cache as still empty, as stored results are positive.
  if (c.result > 0.0f && c.mode == uiScaleMode && c.scaleFactor == scaleFactor &&
      Vector2::ExactlyEquals(c.reference, referenceResolution) && c.match == matchWidthOrHeight &&
      Vector2::ExactlyEquals(c.screen, screenSize))
    return c.result;
  float scale = scaleFactor;
  if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = Math::Clamp01(matchWidthOrHeight);
    // A 2160 by 1920 screen against 1080 by 1920 has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41.
    scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  // A screen side of 0 can lead to 0 or NaN here, which becomes 1.
  const float result = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
  _cached = {uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight, screenSize, result};
  return result;
}

}  // namespace Engine
