#pragma once
// The CPU half of the UI pass: every canvas's graphics in draw order turned into one vertex list and
// batches, each a run of quads that share a texture page and a clip rectangle, so each batch is one
// draw call. Group alpha is folded into the vertex colours.
//
// A quad may join an earlier batch of its kind when nothing drawn in between overlaps it, so rows
// alternating panel and text make two batches rather than one per change. Whatever overlaps stays
// in draw order: a quad is never drawn before one that came earlier and overlaps it. Overlap is
// judged by each batch's bounding box, which only ever errs toward keeping order.
// The lists keep their capacity, so a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_texture.h"

namespace Engine {

class Graphic;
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

  // Four vertices a quad, batch after batch.
  const std::vector<UiDrawVertex>& Vertices() const { return _vertices; }
  // In the order they draw.
  const std::vector<UiBatch>& Batches() const { return _batches; }
  std::size_t QuadCount() const { return _vertices.size() / 4; }

 private:
  struct Bounds {
    float x0, y0, x1, y1;
    bool Overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  void Add(const Graphic& graphic, float alpha, const ClipState& clip);
  std::uint32_t BatchFor(const UiTexture& texture, const ClipState& clip, const Bounds& bounds);

  std::vector<UiDrawVertex> _staged;        // in draw order
  std::vector<std::uint32_t> _stagedBatch;  // the batch of each staged quad
  std::vector<Bounds> _batchBounds;
  std::vector<UiDrawVertex> _vertices;
  std::vector<UiBatch> _batches;
};

}  // namespace Engine
