// The joint matrices a skinned mesh is drawn with follow the bones bound to it.

#include "platform/rendering/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Engine {
namespace {

// Two joints: a hip at the origin and a knee one up from it; a foot vertex at (0, 2, 0) hangs on the knee.
class SkinnedMeshRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _mesh->inverseBindMatrices = {Matrix4x4::Identity, Matrix4x4::Translate({0, -1, 0})};
    auto* figure = SceneObject::Create("Figure");
    figure->GetTransform()->SetPosition({10, 0, 0});
    _skin = figure->AddComponent<SkinnedMeshRenderer>();
    _skin->mesh = _mesh.get();
    _hip = Bone("Hip", figure->GetTransform(), {0, 0, 0});
    _knee = Bone("Knee", _hip, {0, 1, 0});
    _skin->bones = {_hip, _knee};
  }
  static Transform* Bone(const char* name, Transform* parent, Vector3 at) {
    Transform* bone = SceneObject::Create(name)->GetTransform();
    bone->SetParent(parent, false);
    bone->SetLocalPosition(at);
    return bone;
  }
  Vector3 Foot(int joint) {
    std::array<Matrix4x4, 4> matrices;
    EXPECT_EQ(2, _skin->JointMatrices(matrices));
    return matrices[static_cast<std::size_t>(joint)].MultiplyPoint3x4({0, 2, 0});
  }
  static void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
  }

  Runtime _runtime;
  std::unique_ptr<Mesh> _mesh = std::make_unique<Mesh>();
  SkinnedMeshRenderer* _skin = nullptr;
  Transform* _hip = nullptr;
  Transform* _knee = nullptr;
};

TEST_F(SkinnedMeshRendererTest, InTheBindPoseEveryJointLeavesTheMeshWhereItIs) {
  ExpectNear({0, 2, 0}, Foot(0));
  ExpectNear({0, 2, 0}, Foot(1));
}

TEST_F(SkinnedMeshRendererTest, MovingABoneMovesOnlyWhatHangsOnIt) {
  _knee->SetLocalPosition({0, 1, 1});
  _knee->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  ExpectNear({0, 2, 0}, Foot(0));
  // One up from the knee, turned 90 degrees about z: it points along -x.
  ExpectNear({-1, 1, 1}, Foot(1));
}

TEST_F(SkinnedMeshRendererTest, BindingOtherBonesOrARootBoneMovesTheMeshWithThem) {
  Transform* other = SceneObject::Create("Other")->GetTransform();
  other->SetPosition({10, 0, 0});
  Transform* tallKnee = Bone("TallKnee", other, {0, 3, 0});
  _skin->bones = {_hip, tallKnee};
  ExpectNear({0, 4, 0}, Foot(1));
  _skin->bones = {_hip};
  SCOPED_TRACE("a joint without a bone stays in its bind pose");
  ExpectNear({0, 2, 0}, Foot(1));

  _skin->bones = {_hip, _knee};
  _skin->rootBone = _hip;
  _hip->SetLocalPosition({0, 5, 0});
  SCOPED_TRACE("in the root bone's space the figure moves as a whole");
  ExpectNear({0, 2, 0}, Foot(1));
}

}  // namespace
}  // namespace Engine
