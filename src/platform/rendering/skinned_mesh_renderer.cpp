/*
 * Computes the matrices that carry a skinned mesh's vertices from bind space to the skin space.
 */
#include "platform/rendering/skinned_mesh_renderer.h"

#include <algorithm>

namespace Engine {

const Transform* SkinnedMeshRenderer::SkinSpace() const {
  const Transform* root = rootBone.Get();
  return root ? root : GetTransform();
}

int SkinnedMeshRenderer::JointMatrices(std::span<Matrix4x4> out) const {
  const Mesh* skinned = mesh.Get();
  if (!skinned) return 0;
  // The smaller side limits the count: 70 inverse bind matrices and room for 64 give 64.
  const int count = static_cast<int>(std::min(out.size(), skinned->inverseBindMatrices.size()));
  const Transform* space = SkinSpace();
  const Matrix4x4 toSpace = space ? space->WorldToLocalMatrix() : Matrix4x4::Identity;
  for (int j = 0; j < count; ++j) {
    const Transform* bone =
        j < static_cast<int>(bones.size()) ? bones[static_cast<std::size_t>(j)].Get() : nullptr;
    // Applied right to left: bind space to joint space, then to world, then into the skin space.
    out[static_cast<std::size_t>(j)] = bone ? toSpace * bone->LocalToWorldMatrix() *
                                                  skinned->inverseBindMatrices[static_cast<std::size_t>(j)]
                                            : Matrix4x4::Identity;
  }
  return count;
}

}  // namespace Engine
