#pragma once
// Settings for a whole subtree: alpha multiplies down the tree, interactable and blocksRaycasts are
// off for everything below once one group above turns them off. A group with ignoreParentGroups
// starts afresh: the groups above it no longer count for its subtree.

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Engine {

class SceneObject;

// What the groups at and above an object add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
  ENGINE_OBJECT(CanvasGroup, "Engine.CanvasGroup", Behaviour)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void DeclareFields(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

  // The state one level down: inherited from the parent's, then this object's enabled groups.
  static GroupState Apply(GroupState parent, const SceneObject& object);
  // The state at an object, from every group at and above it.
  static GroupState StateAt(const SceneObject& object);
};

}  // namespace Engine
