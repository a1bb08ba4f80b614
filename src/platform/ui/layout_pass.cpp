/*
 * Walks a canvas's tree twice by recursion, children first to add up sizes, then parents first to
 * fit and place. Placing reads the sizes the first walk left in the groups, so the two cannot
 * swap. An inactive object ends the walk for its whole subtree.
 */
#include "platform/ui/layout_pass.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"

namespace Engine {
namespace {

void CalculateBelow(SceneObject& object) {
  for (Transform* child : object.GetTransform()->GetChildren())
    if (child->GetSceneObject()->IsActiveInHierarchy()) CalculateBelow(*child->GetSceneObject());
  if (auto* group = object.GetComponent<LayoutGroup>(); group != nullptr && group->IsEnabled())
    group->CalculateSizes();
}

void PlaceBelow(SceneObject& object) {
  // The fitter may change the rectangle that the group then fills, so it has to go first.
  if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->IsEnabled())
    fitter->Fit();
  if (auto* group = object.GetComponent<LayoutGroup>(); group != nullptr && group->IsEnabled())
    group->PlaceChildren();
  for (Transform* child : object.GetTransform()->GetChildren())
    if (child->GetSceneObject()->IsActiveInHierarchy()) PlaceBelow(*child->GetSceneObject());
}

}  // namespace

void LayoutPass::Run(Canvas& canvas) {
  SceneObject& root = *canvas.GetSceneObject();
  if (!root.IsActiveInHierarchy()) return;
  CalculateBelow(root);
  PlaceBelow(root);
}

}  // namespace Engine
