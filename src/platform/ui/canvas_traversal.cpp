/*
 * Finds the topmost graphic under a screen point by going through the canvases, and each tree, in
 * reverse draw order. Raycast collects the groups and masks above a canvas, then RaycastDown adds
 * those of each object as it descends. The first hit ends the search.
 */
#include "platform/ui/canvas_traversal.h"

#include "platform/ui/rect_transform.h"

namespace Engine {

// Recurses to the root first, so levels are applied from the top down, as ignoreParentGroups
// requires.
DrawState CanvasTraversal::StateAbove(const SceneObject& object) {
  const Transform* parent = object.GetTransform()->GetParent();
  if (parent == nullptr) return {};
  const SceneObject& parentObject = *parent->GetSceneObject();
  return Apply(StateAbove(parentObject), parentObject);
}

UiRaycastHit CanvasTraversal::Raycast(UiSystem& system, Vector2 screen) {
  const auto& canvases = system.SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    SceneObject& root = *(*it)->GetSceneObject();
    if (!root.IsActiveInHierarchy()) continue;
    if (Graphic* hit = RaycastDown(root, StateAbove(root), screen, true)) return {hit, *it};
  }
  return {};
}

Graphic* CanvasTraversal::RaycastDown(SceneObject& object, const DrawState& above, Vector2 screen,
                                      bool isRoot) {
  if (!isRoot && StartsOwnLayer(object)) return nullptr;
  const DrawState state = Apply(above, object);
  // Nothing below a mask shows outside it, so nothing there can be hit.
  if (!state.clip.Allows(screen)) return nullptr;
  const auto& children = object.GetTransform()->GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    SceneObject& child = *(*it)->GetSceneObject();
    if (!child.IsActiveInHierarchy()) continue;
    if (Graphic* hit = RaycastDown(child, state, screen, false)) return hit;
  }
  // Children draw over their parent, so the object's own graphic is tried last.
  auto* graphic = object.GetComponent<Graphic>();
  if (graphic == nullptr || !graphic->IsActiveAndEnabled() || !graphic->raycastTarget) return nullptr;
  // Not tested before the children, because a group below with ignoreParentGroups can allow
  // raycasts again.
  if (!state.group.blocksRaycasts) return nullptr;
  if (!graphic->GetRectTransform()->ContainsScreenPoint(screen) || !graphic->HitTest(screen)) return nullptr;
  return graphic;
}

}  // namespace Engine
