/*
 * Resizes the object's rectangle to the minimum or preferred size its layout reports, leaving an
 * unconstrained axis alone.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/core/scene_object.h"
#include "platform/ui/axis.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

void ContentSizeFitter::Fit() {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  // Both axes are read before either is set, so a new width does not change the height used in
  // this call.
  const LayoutSizes sizes = LayoutElement::SizesOf(*GetSceneObject());
  RectTransform* rect = RectTransform::Of(*GetSceneObject());
  const FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    const float size =
        modes[axis] == FitMode::MinSize ? AxisOf(sizes.min, axis) : AxisOf(sizes.preferred, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
  }
}

}  // namespace Engine
