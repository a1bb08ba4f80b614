#pragma once
// Something with an opinion on how big its rectangle should be, asked by layout groups and size
// fitters: graphics (an image its sprite's size, a label its text's), layout groups (their
// children's sum) and layout elements (authored values, which win). Only components derived from
// Graphic, LayoutGroup or LayoutElement are asked.

#include "platform/math/vector2.h"

namespace Engine {

// Per axis (x = width, y = height); a negative value means "no opinion".
struct LayoutSizes {
  Vector2 min{-1.0f, -1.0f};
  Vector2 preferred{-1.0f, -1.0f};
  Vector2 flexible{-1.0f, -1.0f};
};

class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual LayoutSizes Sizes() const = 0;
  // A source with a higher priority overrides the values a lower one gives.
  virtual int LayoutPriority() const { return 0; }
};

}  // namespace Engine
