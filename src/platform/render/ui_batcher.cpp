#include "platform/render/ui_batcher.h"

#include <algorithm>

#include "platform/ui/canvas_traversal.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {

std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool SameClip(const ClipState& a, const ClipState& b) {
  if (a.clipped != b.clipped) return false;
  return !a.clipped || (a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
                        a.rect.height == b.rect.height);
}

}  // namespace

void UiBatcher::Build(UiSystem& system) {
  _vertices.clear();
  _batches.clear();
  CanvasTraversal::InDrawOrder(system, [this](Graphic& graphic, const DrawState& state) {
    Add(graphic, state.group.alpha, state.clip);
  });
}

void UiBatcher::Add(const Graphic& graphic, float alpha, const ClipState& clip) {
  // Invisible either way, and a scissor of no area would still cost a draw call.
  if (alpha <= 0.0f) return;
  if (clip.clipped && (clip.rect.width <= 0.0f || clip.rect.height <= 0.0f)) return;
  const UiMesh& mesh = graphic.Mesh();
  const std::vector<UiVertex>& source = mesh.Vertices();
  for (std::size_t quad = 0; quad < mesh.QuadCount(); ++quad) {
    const UiTexture texture = graphic.QuadTexture(quad);
    if (_batches.empty() || _batches.back().texture.source != texture.source ||
        _batches.back().texture.page != texture.page || !SameClip(_batches.back().clip, clip)) {
      _batches.push_back({texture, clip, static_cast<std::uint32_t>(QuadCount()), 0});
    }
    for (std::size_t corner = 0; corner < 4; ++corner) {
      const UiVertex& v = source[quad * 4 + corner];
      _vertices.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, ToByte(v.color.r), ToByte(v.color.g),
                           ToByte(v.color.b), ToByte(v.color.a * alpha)});
    }
    ++_batches.back().quadCount;
  }
}

}  // namespace Engine
