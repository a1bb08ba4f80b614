#pragma once
// The CPU half of the UI pass: every canvas's graphics in draw order turned into one vertex list and
// runs of quads (batches) that share a texture page and a clip rectangle, so each run is one draw
// call. Group alpha is folded into the vertex colours. Order is never changed: what draws later is on
// top. The lists keep their capacity, so a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_texture.h"

namespace Engine {

class UiSystem;

// Position in screen pixels (bottom-left origin, y up), UV, colour as 0..255 with straight alpha.
struct UiDrawVertex {
  float x, y;
  float u, v;
  std::uint8_t r, g, b, a;
};

struct UiBatch {
  UiTexture texture;
  ClipState clip;
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
};

class UiBatcher {
 public:
  // Rebuilds the lists from the canvases as they are laid out now.
  void Build(UiSystem& system);

  // Four vertices a quad, quads in draw order.
  const std::vector<UiDrawVertex>& Vertices() const { return _vertices; }
  const std::vector<UiBatch>& Batches() const { return _batches; }
  std::size_t QuadCount() const { return _vertices.size() / 4; }

 private:
  void Add(const class Graphic& graphic, float alpha, const ClipState& clip);

  std::vector<UiDrawVertex> _vertices;
  std::vector<UiBatch> _batches;
};

}  // namespace Engine
