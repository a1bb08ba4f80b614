#pragma once
// The layout of one canvas tree: sizes bottom-up (every layout group, deepest first), then
// placement top-down (each object's content size fitter, then its layout group).

namespace Engine {

class Canvas;

class LayoutPass {
 public:
  static void Run(Canvas& canvas);
};

}  // namespace Engine
