#pragma once
// Walks the canvases' trees in the order they draw: canvases by sort order, and inside one canvas a
// parent before its children, children in sibling order, so what comes later is on top. Canvas
// groups and masks are folded in on the way down. A canvas that sorts on its own is skipped in its
// parent's tree and walked in its own place.
//
// Raycasting walks the same order backwards and stops at the first graphic that takes the point,
// so the topmost one wins.

#include <utility>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_system.h"

namespace Engine {

struct DrawState {
  GroupState group;
  ClipState clip;
};

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  explicit operator bool() const { return graphic != nullptr; }
};

class CanvasTraversal {
 public:
  // visit(Graphic&, const DrawState&) for every active, enabled graphic, bottom first.
  template <class Visit>
  static void InDrawOrder(UiSystem& system, Visit&& visit) {
    for (Canvas* canvas : system.SortedCanvases()) {
      SceneObject& root = *canvas->GetSceneObject();
      if (!root.IsActiveInHierarchy()) continue;
      VisitDown(root, StateAbove(root), visit, true);
    }
  }

  // The topmost graphic that takes the screen point: a raycast target, enabled and active, inside
  // its rectangle and its clip, not under a group that blocks raycasts.
  static UiRaycastHit Raycast(UiSystem& system, Vector2 screen);

  // The state the groups and masks above an object (not on it) add up to.
  static DrawState StateAbove(const SceneObject& object);
  static DrawState Apply(const DrawState& parent, const SceneObject& object) {
    return {CanvasGroup::Apply(parent.group, object), RectMask::Apply(parent.clip, object)};
  }

 private:
  template <class Visit>
  static void VisitDown(SceneObject& object, const DrawState& above, Visit& visit, bool isRoot) {
    if (!isRoot && StartsOwnLayer(object)) return;
    const DrawState state = Apply(above, object);
    if (auto* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->IsActiveAndEnabled())
      visit(*graphic, state);
    for (Transform* child : object.GetTransform()->GetChildren()) {
      SceneObject& childObject = *child->GetSceneObject();
      if (childObject.IsActiveInHierarchy()) VisitDown(childObject, state, visit, false);
    }
  }
  static bool StartsOwnLayer(const SceneObject& object) {
    const auto* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsEnabled() && canvas->overrideSorting;
  }
  static Graphic* RaycastDown(SceneObject& object, const DrawState& above, Vector2 screen, bool isRoot);
};

}  // namespace Engine
