/*
 * Gathers the children that take part in a layout and arranges them in a row or column.
 * CalculateSizes() combines the children's sizes into the group's own request, and PlaceChildren()
 * divides the actual rectangle among them. Both read children through ChildSizes(), so the request
 * and the placement follow the same rules for controlled and expanding children. Each pass
 * collects the children anew and does not rely on the list from an earlier one.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"
#include "platform/ui/axis.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

void LayoutGroup::CollectChildren() {
  _children.clear();
  for (Transform* child : GetTransform()->GetChildren()) {
    SceneObject& object = *child->GetSceneObject();
    if (!LayoutElement::TakesPart(object)) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) _children.push_back(rect);
  }
}

float LayoutGroup::AlignmentAlong(int axis) const {
  // The value counts through a grid of three per row, and each step is worth half: 5 gives 5 % 3 =
  // 2, or 1.0, horizontally and 5 / 3 = 1, or 0.5, vertically.
  const int value = static_cast<int>(childAlignment);
  return 0.5f * static_cast<float>(axis == 0 ? value % 3 : value / 3);
}

RectTransform& LayoutGroup::OwnRect() const { return *RectTransform::Of(*GetSceneObject()); }

void LinearLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                   float& flexible) const {
  if (Controls(axis)) {
    const LayoutSizes sizes = LayoutElement::SizesOf(*child.GetSceneObject());
    min = AxisOf(sizes.min, axis);
    preferred = AxisOf(sizes.preferred, axis);
    flexible = AxisOf(sizes.flexible, axis);
  } else {
    // A child whose size is not controlled counts with its current size, as both minimum and
    // preferred, so it neither shrinks nor grows.
    min = preferred = AxisOf(child.LocalRect().Size(), axis);
    flexible = 0.0f;
  }
  // Expanding gives every child a share of the spare room, even one that asked for none; a larger
  // weight is kept.
  if (Expands(axis)) flexible = std::max(flexible, 1.0f);
}

void LinearLayoutGroup::CalculateSizes() {
  CollectChildren();
  const std::size_t count = _children.size();
  for (int axis = 0; axis < 2; ++axis) {
    const bool along = axis == _axis;
    float totalMin = 0.0f;
    float totalPreferred = 0.0f;
    float totalFlexible = 0.0f;
    for (RectTransform* child : _children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // Along the axis children sit one after another and add up; across it they lie side by side,
      // so the largest one decides.
      if (along) {
        totalMin += min;
        totalPreferred += preferred;
        totalFlexible += flexible;
      } else {
        totalMin = std::max(totalMin, min);
        totalPreferred = std::max(totalPreferred, preferred);
        totalFlexible = std::max(totalFlexible, flexible);
      }
    }
    if (along && count > 1) {
      totalMin += spacing * static_cast<float>(count - 1);
      totalPreferred += spacing * static_cast<float>(count - 1);
    }
    AxisRef(_sizes.min, axis) = totalMin + PaddingAlong(axis);
    AxisRef(_sizes.preferred, axis) = totalPreferred + PaddingAlong(axis);
    AxisRef(_sizes.flexible, axis) = totalFlexible;
  }
}

void LinearLayoutGroup::PlaceChildren() {
  CollectChildren();
  // The count is at least 1 from here on, so count - 1 cannot wrap around.
  if (_children.empty()) return;
  const Vector2 own = OwnRect().LocalRect().Size();
  const std::size_t count = _children.size();
  // Along the axis: shrink from preferred toward min when short of room, share spare room by
  // flexibility, and align the block when nothing takes the spare room.
  {
    const int axis = _axis;
    const float available = AxisOf(own, axis) - PaddingAlong(axis) - spacing * static_cast<float>(count - 1);
    float sumMin = 0.0f;
    float sumPreferred = 0.0f;
    float sumFlexible = 0.0f;
    for (RectTransform* child : _children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      sumMin += min;
      sumPreferred += preferred;
      sumFlexible += flexible;
    }
    // How far between minimum and preferred every child goes. With minimums totalling 100,
    // preferred sizes totalling 300 and 200 available, t is 0.5. Below the total minimum t stays 0
    // and the children overflow.
    const float t = available >= sumPreferred ? 1.0f
                    : sumPreferred > sumMin   ? Math::Clamp01((available - sumMin) / (sumPreferred - sumMin))
                                              : 0.0f;
    const float spare = std::max(0.0f, available - sumPreferred);
    float position = PaddingStart(axis);
    // With any flexible child the spare room is used up inside the slots, so shifting the block as
    // well would push it past the end.
    if (sumFlexible <= 0.0f) position += spare * AlignmentAlong(axis);
    const RectEdge edge = axis == 0 ? RectEdge::Left : RectEdge::Top;
    for (std::size_t i = 0; i < count; ++i) {
      RectTransform* child = ChildAt(i);
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      const float slot =
          min + (preferred - min) * t + (sumFlexible > 0.0f ? spare * flexible / sumFlexible : 0.0f);
      // The slot includes the share of spare room: 60 spare over weights 1 and 2 adds 20 and 40.
      // An uncontrolled child keeps its size and is aligned within its slot.
      const float size = Controls(axis) ? slot : AxisOf(child->LocalRect().Size(), axis);
      child->SetInsetAndSizeFromParentEdge(edge, position + (slot - size) * AlignmentAlong(axis), size);
      position += slot + spacing;
    }
  }
  // Across the axis: each child on its own, up to the room there is.
  {
    const int axis = 1 - _axis;
    const float available = AxisOf(own, axis) - PaddingAlong(axis);
    const RectEdge edge = axis == 0 ? RectEdge::Left : RectEdge::Top;
    for (RectTransform* child : _children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // A flexible child takes all the room, another its preferred size up to that room, and
      // neither goes below its minimum: with 200 available, a preferred 120 gives 120, or 200 when
      // flexible.
      const float size = Controls(axis)
                             ? std::max(min, std::min(available, flexible > 0.0f ? available : preferred))
                             : AxisOf(child->LocalRect().Size(), axis);
      // If the minimum exceeds the room, the difference is negative and the child sticks out on
      // the side opposite its alignment.
      child->SetInsetAndSizeFromParentEdge(
          edge, PaddingStart(axis) + (available - size) * AlignmentAlong(axis), size);
    }
  }
}

}  // namespace Engine
