// Both kits' re-binders attach a skinned mesh to the first bones of its new parent named like the
// template's, searching depth first with children in order.

#include "kit/core/behaviours/mossbank/skinned_mesh_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/behaviours/skinned_mesh_utils.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/rendering/skinned_mesh_renderer.h"

namespace {

using Engine::SceneObject;
using Engine::SkinnedMeshRenderer;
using Engine::Transform;

template <class Utils>
class SkinnedMeshUtilsTest : public ::testing::Test {
 protected:
  Transform* Node(const char* name, Transform* parent) {
    Transform* node = SceneObject::Create(name)->GetTransform();
    if (parent) node->SetParent(parent);
    return node;
  }
  // The template: a mesh bound to hips, spine, head and tail.
  SceneObject* Template() {
    Transform* root = Node("template", nullptr);
    Transform* hips = Node("hips", root);
    Transform* spine = Node("spine", hips);
    Transform* head = Node("head", spine);
    Transform* tail = Node("tail", hips);
    auto* mesh = root->GetSceneObject()->AddComponent<SkinnedMeshRenderer>();
    mesh->rootBone = hips;
    mesh->bones = {hips, spine, head, tail};
    return root->GetSceneObject();
  }
  // A skin object under character, set up before its first initialization.
  Utils* Skin(Transform* character, SceneObject* source, bool withMesh = true) {
    SceneObject* skin = SceneObject::Create("skin");
    skin->SetActive(false);
    skin->GetTransform()->SetParent(character);
    if (withMesh) skin->AddComponent<SkinnedMeshRenderer>();
    auto* utils = skin->AddComponent<Utils>();
    utils->template_ = source;
    skin->SetActive(true);
    return utils;
  }
  static std::vector<const Transform*> Bones(const SkinnedMeshRenderer* mesh) {
    std::vector<const Transform*> bones;
    for (const auto& bone : mesh->bones) bones.push_back(bone.Get());
    return bones;
  }

  Engine::Runtime runtime;
};

using Kits = ::testing::Types<Tellwick::Kit::Core::SkinnedMeshUtils, Mossbank::Kit::Core::SkinnedMeshUtils>;
TYPED_TEST_SUITE(SkinnedMeshUtilsTest, Kits);

TYPED_TEST(SkinnedMeshUtilsTest, BindsEveryBoneToTheFirstDepthFirstMatchUnderTheParent) {
  SceneObject* source = this->Template();
  Transform* character = this->Node("character", nullptr);
  // "head" occurs twice: the one under "arm" comes first depth first, though the other is shallower.
  Transform* hips = this->Node("hips", character);
  Transform* arm = this->Node("arm", hips);
  Transform* deepHead = this->Node("head", this->Node("hand", arm));
  Transform* spine = this->Node("spine", hips);
  this->Node("head", character);
  Transform* tail = this->Node("tail", spine);
  auto* utils = this->Skin(character, source);
  SkinnedMeshRenderer* mesh = utils->smr();
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(hips, mesh->rootBone.Get());
  EXPECT_EQ((std::vector<const Transform*>{hips, spine, deepHead, tail}), this->Bones(mesh));
  EXPECT_EQ(source->template GetComponent<SkinnedMeshRenderer>(), utils->originalSmr.Get());
}

TYPED_TEST(SkinnedMeshUtilsTest, MissingNamesLeaveEmptyBonesAndTheSearchRootIsNeverACandidate) {
  SceneObject* source = this->Template();
  Transform* character = this->Node("hips", nullptr);  // named like the root bone, but it is the root
  Transform* spine = this->Node("spine", character);
  auto* utils = this->Skin(character, source);
  EXPECT_EQ(nullptr, utils->smr()->rootBone.Get());
  EXPECT_EQ((std::vector<const Transform*>{nullptr, spine, nullptr, nullptr}), this->Bones(utils->smr()));

  // Re-parented under a full skeleton, SetBones binds again.
  Transform* other = this->Node("other", nullptr);
  Transform* hips = this->Node("hips", other);
  utils->GetTransform()->SetParent(other);
  utils->SetBones();
  EXPECT_EQ(hips, utils->smr()->rootBone.Get());
  EXPECT_EQ((std::vector<const Transform*>{hips, nullptr, nullptr, nullptr}), this->Bones(utils->smr()));
}

TYPED_TEST(SkinnedMeshUtilsTest, WithoutEitherMeshNothingIsRebound) {
  Transform* character = this->Node("character", nullptr);
  this->Node("hips", character);
  SceneObject* bare = this->Node("bare template", nullptr)->GetSceneObject();
  auto* noTemplateMesh = this->Skin(character, bare);
  EXPECT_EQ(nullptr, noTemplateMesh->smr()->rootBone.Get());
  EXPECT_TRUE(noTemplateMesh->smr()->bones.empty());
  auto* noOwnMesh = this->Skin(character, this->Template(), false);
  EXPECT_EQ(nullptr, noOwnMesh->smr());
}

}  // namespace
