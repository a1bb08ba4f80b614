/*
 * Folds group settings down the hierarchy: StateAt recurses to the root and applies each level on
 * the way back, while Apply does a single level for callers already walking down.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Engine {

GroupState CanvasGroup::Apply(GroupState parent, const SceneObject& object) {
  GroupState state = parent;
  for (const auto& component : object.GetComponentList()) {
    if (!component->IsAlive() || !component->GetType().IsA(CanvasGroup::StaticType())) continue;
    const auto& group = static_cast<const CanvasGroup&>(*component);
    if (!group.IsEnabled()) continue;
    // Drops only what was gathered so far; this group's own values still count, so alpha 0.5 below
    // a parent at 0 gives 0.5.
    if (group.ignoreParentGroups) state = GroupState{};
    state.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && group.interactable;
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
  }
  return state;
}

GroupState CanvasGroup::StateAt(const SceneObject& object) {
  const Transform* parent = object.GetTransform()->GetParent();
  const GroupState above = parent != nullptr ? StateAt(*parent->GetSceneObject()) : GroupState{};
  return Apply(above, object);
}

}  // namespace Engine
