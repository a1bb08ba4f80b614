/*
 * Turns masks into screen rectangles and intersects them down the hierarchy. StateAt() recurses to
 * the root and calls Apply() on the way back, so a mask narrows what its ancestors left. Objects
 * without an enabled mask pass the parent's state on unchanged.
 */
#include "platform/ui/rect_mask.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

Rect RectMask::ClipRect() const {
  const RectTransform* rect = GetSceneObject()->GetComponent<RectTransform>();
  if (rect == nullptr) return {};
  const Rect local = rect->LocalRect();
  const Vector2 a = rect->LocalToScreen({local.XMin() + padding.x, local.YMin() + padding.y});
  const Vector2 b = rect->LocalToScreen({local.XMax() - padding.z, local.YMax() - padding.w});
  // A negative scale swaps the two corners on screen, so they are ordered again.
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

ClipState RectMask::Apply(ClipState parent, const SceneObject& object) {
  const auto* mask = object.GetComponent<RectMask>();
  if (mask == nullptr || !mask->IsEnabled()) return parent;
  const Rect own = mask->ClipRect();
  if (!parent.clipped) return {true, own};
  const Rect& p = parent.rect;
  // A parent spanning 0 to 100 and a mask spanning 150 to 200 give xMin 150 and xMax max(150, 100)
  // = 150: zero width.
  const float xMin = std::max(p.XMin(), own.XMin());
  const float yMin = std::max(p.YMin(), own.YMin());
  // An empty overlap stays empty rather than turning inside out.
  const float xMax = std::max(xMin, std::min(p.XMax(), own.XMax()));
  const float yMax = std::max(yMin, std::min(p.YMax(), own.YMax()));
  return {true, Rect::MinMaxRect(xMin, yMin, xMax, yMax)};
}

ClipState RectMask::StateAt(const SceneObject& object) {
  const Transform* parent = object.GetTransform()->GetParent();
  const ClipState above = parent != nullptr ? StateAt(*parent->GetSceneObject()) : ClipState{};
  return Apply(above, object);
}

}  // namespace Engine
