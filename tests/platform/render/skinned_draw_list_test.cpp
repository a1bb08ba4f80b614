// A skinned mesh in a draw list: culled by where its bones put it, not by its bind pose, carrying
// its joint matrices with it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/runtime.h"
#include "platform/render/render_view.h"
#include "platform/render/scene_draw_list.h"
#include "support/skinned_figure.h"

namespace Engine {
namespace {

TEST(SkinnedDrawListTest, AFigureIsCulledByItsPoseAndKeepsItsJointMatricesOnlyWhenGathered) {
  Runtime runtime;
  const auto mesh = GalewayTesting::SkinnedFigureMesh();
  SceneObject* figure = SceneObject::Create("Figure");
  figure->GetTransform()->SetPosition({0, 0, 20});
  const GalewayTesting::Skeleton skeleton = GalewayTesting::AddSkeleton(figure->GetTransform(), {});
  auto* skin = figure->AddComponent<SkinnedMeshRenderer>();
  skin->mesh = Ref<Mesh>(mesh.get());
  skin->bones = {skeleton.root, skeleton.arm};
  // A narrow view of a spot 20 to the figure's right, where only a far-reaching arm gets.
  RenderView view;
  view.position = {20, 2, 0};
  view.fieldOfView = 20.0f;
  view.aspect = 1.0f;
  const Frustum frustum = Frustum::FromViewProjection(view.ViewProjectionMatrix());
  SceneDrawList draws;

  struct Case {
    const char* name;
    Vector3 armBone;
    int items;
  };
  const Case cases[] = {{"bind pose, far from the view", GalewayTesting::kArmBone, 0},
                        {"arm reaching into the view", {20, 1.5f, 0}, 1},
                        {"arm back out of it", {5, 1.5f, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skeleton.arm->SetLocalPosition(c.armBone);
    draws.Gather(frustum);
    ASSERT_EQ(static_cast<std::size_t>(c.items), draws.Items().size());
    EXPECT_EQ(1 - c.items, draws.CulledCount());
    if (c.items == 0) {
      EXPECT_TRUE(draws.JointMatrices().empty()) << "a culled figure's joints are not uploaded";
      continue;
    }
    const DrawItem& item = draws.Items()[0];
    ASSERT_EQ(0, item.skin);
    ASSERT_EQ(2u, draws.JointMatrices().size());
    const Vector3 hand = item.model.MultiplyPoint3x4(draws.JointMatrices()[1].MultiplyPoint3x4({0, 2.5f, 0}));
    EXPECT_NEAR(20.0f, hand.x, 1e-4f);
    EXPECT_NEAR(2.5f, hand.y, 1e-4f);
    EXPECT_NEAR(20.0f, hand.z, 1e-4f);
  }
}

}  // namespace
}  // namespace Engine
