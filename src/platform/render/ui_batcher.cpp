/*
 * Turns the graphics of a UI system into batched quads in two passes. The first walks the canvases
 * in draw order, stages each visible quad and picks its batch; the second copies the staged quads
 * so that each batch's quads are contiguous. The second pass needs the final quad counts, so it
 * cannot start before the traversal ends.
 */
#include "platform/render/ui_batcher.h"

#include <algorithm>

#include "platform/ui/canvas_traversal.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {

// Adding a half rounds to the nearest value: 0.5 becomes 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Two unclipped states match whatever their rectangles hold, since those are not used.
bool SameClip(const ClipState& a, const ClipState& b) {
  if (a.clipped != b.clipped) return false;
  return !a.clipped || (a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
                        a.rect.height == b.rect.height);
}

bool SameKind(const UiBatch& batch, const UiTexture& texture, const ClipState& clip) {
  return batch.texture.source == texture.source && batch.texture.page == texture.page &&
         SameClip(batch.clip, clip);
}

}  // namespace

void UiBatcher::Build(UiSystem& system) {
  _staged.clear();
  _stagedBatch.clear();
  _batchBounds.clear();
  _batches.clear();
  CanvasTraversal::InDrawOrder(system, [this](Graphic& graphic, const DrawState& state) {
    Add(graphic, state.group.alpha, state.clip);
  });

  // Lay the staged quads out batch by batch, keeping their order inside each batch.
  std::uint32_t first = 0;
  // Counts of 3 and 2 give first quads 0 and 3. Each count is then zeroed and serves as the write
  // position while copying, which brings it back to its full value.
  for (UiBatch& batch : _batches) {
    batch.firstQuad = first;
    first += batch.quadCount;
    batch.quadCount = 0;
  }
  _vertices.resize(_staged.size());
  for (std::size_t quad = 0; quad < _stagedBatch.size(); ++quad) {
    UiBatch& batch = _batches[_stagedBatch[quad]];
    std::copy_n(_staged.begin() + static_cast<std::ptrdiff_t>(quad * 4), 4,
                _vertices.begin() + static_cast<std::ptrdiff_t>((batch.firstQuad + batch.quadCount) * 4));
    ++batch.quadCount;
  }
}

std::uint32_t UiBatcher::BatchFor(const UiTexture& texture, const ClipState& clip, const Bounds& bounds) {
  // The quad must draw after the last batch that holds anything it overlaps.
  std::size_t earliest = _batches.size();
  while (earliest > 0 && !_batchBounds[earliest - 1].Overlaps(bounds)) --earliest;
  // Steps back onto the overlapped batch itself, since a quad added at its end still draws later.
  // With three batches and an overlap only with batch 1, the scan stops at 2 and batches 1 and 2
  // are tried.
  if (earliest > 0) --earliest;
  for (std::size_t i = earliest; i < _batches.size(); ++i) {
    if (!SameKind(_batches[i], texture, clip)) continue;
    Bounds& b = _batchBounds[i];
    // The box must grow with the batch, or a later quad could miss an overlap with this one.
    b = {std::min(b.x0, bounds.x0), std::min(b.y0, bounds.y0), std::max(b.x1, bounds.x1),
         std::max(b.y1, bounds.y1)};
    return static_cast<std::uint32_t>(i);
  }
  _batches.push_back({texture, clip, 0, 0});
  _batchBounds.push_back(bounds);
  return static_cast<std::uint32_t>(_batches.size() - 1);
}

void UiBatcher::Add(const Graphic& graphic, float alpha, const ClipState& clip) {
  // Invisible either way, and a scissor of no area would still cost a draw call.
  if (alpha <= 0.0f) return;
  if (clip.clipped && (clip.rect.width <= 0.0f || clip.rect.height <= 0.0f)) return;
  const UiMesh& mesh = graphic.Mesh();
  const std::vector<UiVertex>& source = mesh.Vertices();
  for (std::size_t quad = 0; quad < mesh.QuadCount(); ++quad) {
    const Vector2 start = source[quad * 4].position;
    Bounds bounds{start.x, start.y, start.x, start.y};
    for (std::size_t corner = 0; corner < 4; ++corner) {
      const UiVertex& v = source[quad * 4 + corner];
      bounds = {std::min(bounds.x0, v.position.x), std::min(bounds.y0, v.position.y),
                std::max(bounds.x1, v.position.x), std::max(bounds.y1, v.position.y)};
      _staged.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, ToByte(v.color.r), ToByte(v.color.g),
                         ToByte(v.color.b), ToByte(v.color.a * alpha)});
    }
    // Chosen per quad, as the quads of one graphic may use different texture pages.
    const std::uint32_t batch = BatchFor(graphic.QuadTexture(quad), clip, bounds);
    _stagedBatch.push_back(batch);
    ++_batches[batch].quadCount;
  }
}

}  // namespace Engine
