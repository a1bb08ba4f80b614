/*
 * Joint matrices of many renderers sit back to back in one vector, so a block is named by the
 * index Add returns; a pointer could dangle once a later Add grows the storage. PosedBounds reads
 * a block back by that index and its joint count.
 */
#include "platform/render/skin_palette.h"

#include <algorithm>
#include <span>

#include "platform/log/log.h"
#include "platform/render/frustum.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace Engine {

int SkinPalette::Add(const SkinnedMeshRenderer& skin, bool report) {
  const Mesh* mesh = skin.mesh.Get();
  // A renderer without a mesh also gets -1, but with nothing logged.
  if (!mesh) return -1;
  const std::size_t joints = mesh->inverseBindMatrices.size();
  if (joints > static_cast<std::size_t>(SkinnedMeshRenderer::kMaxJoints)) {
    const std::int64_t id = mesh->GetInstanceId();
    if (report && std::find(_reported.begin(), _reported.end(), id) == _reported.end()) {
      _reported.push_back(id);
      Log::Warning(skin.GetSceneObject(),
                   "Skinned mesh {0} has {1} joints, more than the {2} a draw takes; it is drawn in its bind "
                   "pose",
                   mesh->Address().empty() ? mesh->GetName() : mesh->Address(), joints,
                   SkinnedMeshRenderer::kMaxJoints);
    }
    return -1;
  }
  const std::size_t first = _matrices.size();
  _matrices.resize(first + joints);
  // Counted apart from the vector's size because Truncate leaves it alone: adding 20 and 30
  // joints, then truncating to 20, still leaves 50 here for KeepRoom.
  _added += joints;
  skin.JointMatrices(std::span<Matrix4x4>(_matrices).subspan(first));
  return static_cast<int>(first);
}

Bounds SkinPalette::PosedBounds(const Bounds& bind, int first, int count) const {
  // Returns before first is used as an index, so -1 with a count of 0 is fine.
  if (count <= 0) return bind;
  Bounds posed = TransformBounds(bind, _matrices[static_cast<std::size_t>(first)]);
  for (int j = 1; j < count; ++j)
    posed.Encapsulate(TransformBounds(bind, _matrices[static_cast<std::size_t>(first + j)]));
  return posed;
}

void SkinPalette::Clear() {
  _matrices.clear();
  _added = 0;
}

void SkinPalette::KeepRoom() {
  if (_matrices.capacity() < _added) _matrices.reserve(_added);
}

}  // namespace Engine
