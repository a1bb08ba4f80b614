/*
 * Derives an asset's play length: curves ending at 0.2, 0.5 and 0.3 give 0.5.
 */
#include "kit/ui/ui_element_feature_asset.h"

#include <algorithm>

namespace Tellwick::Kit::Ui {

float UiElementFeatureAsset::GetMaxTime() const {
  return std::max({scaleCurveX.LastKeyTime(), scaleCurveY.LastKeyTime(), rotateCurveZ.LastKeyTime()});
}

}  // namespace Tellwick::Kit::Ui
