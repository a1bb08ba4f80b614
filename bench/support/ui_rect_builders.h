#pragma once
// Building blocks for the benchmarks' UI screens: a rect transform on a new child object, and one
// pinned by anchors, pivot, position and size.

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect_transform.h"

namespace GalewaySupport {

inline Engine::RectTransform* Child(const char* name, Engine::RectTransform* parent) {
  auto* object = Engine::SceneObject::Create(name, parent->GetTransform());
  return object->AddComponent<Engine::RectTransform>();
}

inline Engine::RectTransform* Pinned(const char* name, Engine::RectTransform* parent,
                                     Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                     Engine::Vector2 pivot, Engine::Vector2 position, Engine::Vector2 size) {
  Engine::RectTransform* rect = Child(name, parent);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

}  // namespace GalewaySupport
