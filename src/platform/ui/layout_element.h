#pragma once
// Authored layout sizes for one object; negative values leave that size to the object's other
// sources (its graphic, its layout group). ignoreLayout takes the object out of its parent's layout.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/ui/layout_source.h"

namespace Engine {

class SceneObject;

class LayoutElement : public Behaviour, public LayoutSource {
  ENGINE_OBJECT(LayoutElement, "Engine.LayoutElement", Behaviour)
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  std::int32_t layoutPriority = 1;

  static void DeclareFields(Fields<LayoutElement>& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Add("minWidth", &LayoutElement::minWidth);
    f.Add("minHeight", &LayoutElement::minHeight);
    f.Add("preferredWidth", &LayoutElement::preferredWidth);
    f.Add("preferredHeight", &LayoutElement::preferredHeight);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight);
    f.Add("layoutPriority", &LayoutElement::layoutPriority);
  }

  LayoutSizes Sizes() const override {
    return {{minWidth, minHeight}, {preferredWidth, preferredHeight}, {flexibleWidth, flexibleHeight}};
  }
  int LayoutPriority() const override { return layoutPriority; }

  // Whether the object takes part in its parent's layout.
  static bool TakesPart(const SceneObject& object);
  // The object's sizes from all its enabled sources: per value, the highest-priority source that
  // gives one (the largest on a tie); unspecified min and flexible are 0, preferred is at least min.
  static LayoutSizes SizesOf(const SceneObject& object);
};

}  // namespace Engine
