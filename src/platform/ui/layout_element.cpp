/*
 * Answers two questions about an object being laid out: whether its parent should count it, and
 * what sizes it asks for. SizesOf() offers the six values of each enabled source to its own Pick,
 * so one source can decide the minimum while another decides the preferred size.
 */
#include "platform/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace Engine {
namespace {

// One value chosen over several sources.
struct Pick {
  float value = -1.0f;
  int priority = INT_MIN;
  void Offer(float candidate, int candidatePriority) {
    // Negative means unspecified; such a source does not block lower priorities, and the value
    // stays -1 if nobody offers one.
    if (candidate < 0.0f) return;
    if (candidatePriority > priority || (candidatePriority == priority && candidate > value)) {
      value = candidate;
      priority = candidatePriority;
    }
  }
};

}  // namespace

bool LayoutElement::TakesPart(const SceneObject& object) {
  if (!object.IsActiveInHierarchy()) return false;
  const auto* element = object.GetComponent<LayoutElement>();
  // A disabled element cannot opt the object out.
  return element == nullptr || !element->IsEnabled() || !element->ignoreLayout;
}

LayoutSizes LayoutElement::SizesOf(const SceneObject& object) {
  Pick picks[6];
  for (const auto& component : object.GetComponentList()) {
    if (!component->IsAlive()) continue;
    const auto* source = dynamic_cast<const LayoutSource*>(component.get());
    if (source == nullptr) continue;
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        behaviour && !behaviour->IsEnabled())
      continue;
    const LayoutSizes s = source->Sizes();
    const int priority = source->LayoutPriority();
    picks[0].Offer(s.min.x, priority);
    picks[1].Offer(s.min.y, priority);
    picks[2].Offer(s.preferred.x, priority);
    picks[3].Offer(s.preferred.y, priority);
    picks[4].Offer(s.flexible.x, priority);
    picks[5].Offer(s.flexible.y, priority);
  }
  LayoutSizes sizes;
  sizes.min = {std::max(picks[0].value, 0.0f), std::max(picks[1].value, 0.0f)};
  // Raised to the minimum, so preferred - min is never negative for callers.
  sizes.preferred = {std::max(picks[2].value, sizes.min.x), std::max(picks[3].value, sizes.min.y)};
  sizes.flexible = {std::max(picks[4].value, 0.0f), std::max(picks[5].value, 0.0f)};
  return sizes;
}

}  // namespace Engine
