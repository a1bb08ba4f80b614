#pragma once
// Components that place their children's rectangles. Every frame the layout pass first asks each
// group, deepest first, for the sizes its children add up to (so a group inside a group, or a
// content size fitter, knows them), then, from the top down, has each group place its children.
// Children that are inactive or ignore layout are left alone.
//
// Alignment places the children as a block inside the padded rectangle when they do not fill it.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/ui/layout_source.h"

namespace Engine {

class RectTransform;

struct RectPadding {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;

  static void DeclareFields(Fields<RectPadding>& f) {
    f.Add("left", &RectPadding::left);
    f.Add("right", &RectPadding::right);
    f.Add("top", &RectPadding::top);
    f.Add("bottom", &RectPadding::bottom);
  }
};

enum class ChildAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

class LayoutGroup : public Behaviour, public LayoutSource {
  ENGINE_OBJECT(LayoutGroup, "Engine.LayoutGroup", Behaviour)
 public:
  RectPadding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  static void DeclareFields(Fields<LayoutGroup>& f) {
    f.Add("padding", &LayoutGroup::padding);
    f.Add("childAlignment", &LayoutGroup::childAlignment);
  }

  // The sizes the children add up to, as of the last CalculateSizes().
  LayoutSizes Sizes() const override { return _sizes; }
  // Both run from the layout pass; CalculateSizes() runs after the children's own groups'.
  virtual void CalculateSizes() = 0;
  virtual void PlaceChildren() = 0;

 protected:
  // The children taking part, in sibling order, into _children.
  void CollectChildren();
  // The alignment's fraction along an axis, from the start edge (left; top for y).
  float AlignmentAlong(int axis) const;
  float PaddingAlong(int axis) const {
    return axis == 0 ? static_cast<float>(padding.left + padding.right)
                     : static_cast<float>(padding.top + padding.bottom);
  }
  float PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? padding.left : padding.top); }
  RectTransform& OwnRect() const;

  std::vector<RectTransform*> _children;
  LayoutSizes _sizes;
};

// Children side by side along one axis (x for horizontal, y from the top for vertical).
class LinearLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(LinearLayoutGroup, "Engine.LinearLayoutGroup", LayoutGroup)
 public:
  float spacing = 0.0f;
  // Whether the group sets the children's sizes from their layout sizes (else it keeps their own).
  bool childControlWidth = true;
  bool childControlHeight = true;
  // Whether children take spare room as if each were at least flexible 1.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  static void DeclareFields(Fields<LinearLayoutGroup>& f) {
    f.Add("spacing", &LinearLayoutGroup::spacing);
    f.Add("childControlWidth", &LinearLayoutGroup::childControlWidth);
    f.Add("childControlHeight", &LinearLayoutGroup::childControlHeight);
    f.Add("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
    f.Add("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
    f.Add("reverseArrangement", &LinearLayoutGroup::reverseArrangement);
  }

  void CalculateSizes() override;
  void PlaceChildren() override;

 protected:
  explicit LinearLayoutGroup(int axis) : _axis(axis) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  // min, preferred, flexible of one child along an axis, as this group sees them.
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  RectTransform* ChildAt(std::size_t i) const {
    return _children[reverseArrangement ? _children.size() - 1 - i : i];
  }

  int _axis;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  ENGINE_OBJECT(HorizontalLayoutGroup, "Engine.HorizontalLayoutGroup", LinearLayoutGroup)
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  ENGINE_OBJECT(VerticalLayoutGroup, "Engine.VerticalLayoutGroup", LinearLayoutGroup)
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace Engine

ENGINE_ENUM(Engine::ChildAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
            {"LowerRight", 8})
