// A skin re-bound by either kit's re-binder is drawn on the skeleton it was bound to: moved under
// another figure and re-bound, it leaves the first figure's pose for the new one's.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/behaviours/mossbank/skinned_mesh_utils.h"
#include "kit/core/behaviours/skinned_mesh_utils.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/render/offscreen_renderer.h"
#include "support/skinned_figure.h"

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::SkinnedMeshRenderer;
using Engine::Transform;
using Engine::Vector3;

// The picture can be small because each check reads a single pixel. Every use of the size goes
// through these constants, including the view's aspect of 120 / 160 = 0.75.
constexpr int kWidth = 120;
constexpr int kHeight = 160;

template <class Utils>
class SkinnedMeshUtilsPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = Engine::OffscreenRenderer::Create(kWidth, kHeight, error);
    // Without a usable OpenGL context there is no picture to check, so the test is skipped with
    // the reason rather than failed.
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, re-bound pictures skipped: " << error;
    // Unlit vertex colours reach the picture without shading, which lets ArmDrawnAt recognise the
    // arm by its pure green.
    painted.unlit = true;
    painted.useVertexColors = true;
    // The aspect has to match the picture, or a point in the world would be looked up at the wrong
    // pixel.
    view.aspect = static_cast<float>(kWidth) / kHeight;
  }

  // A figure in front of the view with the template's skeleton, its arm bone moved by armOffset.
  Transform* Figure(Vector3 at, Vector3 armOffset) {
    SceneObject* figure = SceneObject::Create("figure");
    figure->GetTransform()->SetPosition(at);
    const GalewayTesting::Skeleton skeleton = GalewayTesting::AddSkeleton(figure->GetTransform(), {});
    // Moving the bone away from its bind position sets the posed arm apart from the bind pose, and
    // different offsets tell the two figures apart.
    skeleton.arm->SetLocalPosition(GalewayTesting::kArmBone + armOffset);
    return figure->GetTransform();
  }

  // Renders again on each call, so it sees the bones as they are now. The point is shifted half a
  // unit towards smaller z, to the side facing the view. A point outside the picture counts as not
  // drawn, and the summed colour difference from pure green must stay below 0.15.
  bool ArmDrawnAt(Vector3 world) {
    renderer->Render(view);
    renderer->ReadPixels(pixels);
    Color c;
    if (!GalewayTesting::PixelAt(pixels, kWidth, kHeight, view, world - Vector3{0, 0, 0.5f}, c)) return false;
    return std::fabs(c.r) + std::fabs(c.g - 1.0f) + std::fabs(c.b) < 0.15f;
  }

  Engine::Runtime runtime;
  // Declared after the runtime, so it is destroyed before it.
  std::unique_ptr<Engine::OffscreenRenderer> renderer;
  Engine::Material painted;
  Engine::RenderView view;
  std::vector<std::uint8_t> pixels;
};

using Kits = ::testing::Types<Tellwick::Kit::Core::SkinnedMeshUtils, Mossbank::Kit::Core::SkinnedMeshUtils>;
// Runs the same test once for each kit's class, so both must offer template_ and SetBones with the
// same meaning.
TYPED_TEST_SUITE(SkinnedMeshUtilsPictureTest, Kits);

TYPED_TEST(SkinnedMeshUtilsPictureTest, ASkinIsDrawnOnTheSkeletonItWasLastBoundTo) {
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  // The template names the bones; it is not in the picture.
  SceneObject* source = SceneObject::Create("template");
  const GalewayTesting::Skeleton named = GalewayTesting::AddSkeleton(source->GetTransform(), {});
  auto* original = source->AddComponent<SkinnedMeshRenderer>();
  original->rootBone = named.root;
  // The original has no mesh; it only supplies the root bone and the ordered bone list that the
  // re-binder matches on another figure.
  original->bones = {named.root, named.arm};
  source->SetActive(false);

  const Vector3 firstAt{-1.2f, -1.5f, 9.0f}, secondAt{1.2f, -1.5f, 9.0f};
  Transform* first = this->Figure(firstAt, {0, 2, 0});
  Transform* second = this->Figure(secondAt, {0, -1, 0});
  SceneObject* skin = SceneObject::Create("skin");
  // Activation does the first binding, so parent, mesh and template must all be set before it.
  // SetBones is not called until the skin moves.
  skin->SetActive(false);
  skin->GetTransform()->SetParent(first, false);
  auto* look = skin->AddComponent<SkinnedMeshRenderer>();
  // The renderer is given a plain pointer, so the local mesh must live until the last picture is
  // drawn.
  look->mesh = Engine::Ref<Engine::Mesh>(mesh.get());
  look->materials = {Engine::Ref<Engine::Material>(&this->painted)};
  auto* utils = skin->template AddComponent<TypeParam>();
  utils->template_ = source;
  skin->SetActive(true);

  // Each expected place is the figure's position plus the arm's bind position plus that figure's
  // bone offset. For the first figure the height is -1.5 + 2 = 0.5 above the arm's bind height.
  const Vector3 raisedArm = firstAt + GalewayTesting::kBindArm + Vector3{0, 2, 0};
  const Vector3 loweredArm = secondAt + GalewayTesting::kBindArm + Vector3{0, -1, 0};
  EXPECT_TRUE(this->ArmDrawnAt(raisedArm)) << "bound to the first figure's raised arm";
  EXPECT_FALSE(this->ArmDrawnAt(firstAt + GalewayTesting::kBindArm)) << "not in the bind pose";

  // Changing the parent leaves the bones pointing at the first figure; SetBones then looks them up
  // under the new one.
  skin->GetTransform()->SetParent(second, false);
  utils->SetBones();
  EXPECT_TRUE(this->ArmDrawnAt(loweredArm)) << "re-bound to the second figure's lowered arm";
  // The old place must be empty now, which rules out a skin still following the first skeleton.
  EXPECT_FALSE(this->ArmDrawnAt(raisedArm));
}

}  // namespace
