#pragma once
// A renderer whose mesh bends with a skeleton: bones[j] is the transform joint j of the mesh follows,
// so binding other transforms (a different skeleton) moves the mesh with them. Vertices are placed
// in rootBone's space (the renderer's own object when rootBone is empty).

#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/matrix4x4.h"
#include "platform/rendering/renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer", Renderer)
 public:
  // The most joints a skinned mesh may have: what one draw of it takes.
  static constexpr int kMaxJoints = 64;

  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  static void DeclareFields(Fields<SkinnedMeshRenderer>& f) {
    f.Add("bones", &SkinnedMeshRenderer::bones).Add("rootBone", &SkinnedMeshRenderer::rootBone);
  }

  // The transform the skinned vertices are placed in.
  const Transform* SkinSpace() const;
  // One matrix per joint of the mesh, into out (at most out.size()): from the mesh's bind space into
  // the skin space, following the joint's bone now. A joint without a bone keeps its bind pose.
  // The number written.
  int JointMatrices(std::span<Matrix4x4> out) const;
};

}  // namespace Engine
