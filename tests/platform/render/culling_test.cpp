// Frustum planes and world bounds against values worked out by hand for a simple view.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/frustum.h"
#include "platform/render/render_view.h"

namespace Engine {
namespace {

// From the origin along +z, 90 degrees vertically, square: the side planes lie at x = +-z and
// y = +-z, between z = 1 and z = 100.
RenderView SquareView() {
  RenderView view;
  view.fieldOfView = 90.0f;
  view.aspect = 1.0f;
  view.nearPlane = 1.0f;
  view.farPlane = 100.0f;
  return view;
}

TEST(FrustumTest, PlanesOfASquareNinetyDegreeView) {
  Frustum f = Frustum::FromViewProjection(SquareView().ViewProjectionMatrix());
  const float s = std::sqrt(0.5f);
  struct Expected {
    Vector3 normal;
    float distance;
  };
  const Expected expected[6] = {{{s, 0, s}, 0},  {{-s, 0, s}, 0}, {{0, s, s}, 0},
                                {{0, -s, s}, 0}, {{0, 0, 1}, -1}, {{0, 0, -1}, 100}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f.planes[i].normal.x, expected[i].normal.x, 1e-4f);
    EXPECT_NEAR(f.planes[i].normal.y, expected[i].normal.y, 1e-4f);
    EXPECT_NEAR(f.planes[i].normal.z, expected[i].normal.z, 1e-4f);
    EXPECT_NEAR(f.planes[i].distance, expected[i].distance, 1e-2f);
  }
}

TEST(FrustumTest, BoxesInsideOutsideAndAcrossEachPlane) {
  struct Case {
    const char* what;
    Vector3 center;
    float half;
    bool visible;
  };
  const Case cases[] = {
      {"ahead in the middle", {0, 0, 10}, 0.5f, true},
      {"behind the view", {0, 0, -10}, 0.5f, false},
      {"before the near plane", {0, 0, 0.2f}, 0.3f, false},
      {"across the near plane", {0, 0, 0.9f}, 0.3f, true},
      {"past the far plane", {0, 0, 101}, 0.5f, false},
      {"across the far plane", {0, 0, 100.2f}, 0.5f, true},
      // The box's far corners at z = 10.5 meet the side planes at x, y = +-10.5.
      {"just outside the left plane", {-11.2f, 0, 10}, 0.5f, false},
      {"touching across the left plane", {-10.4f, 0, 10}, 0.5f, true},
      {"just outside the right plane", {11.2f, 0, 10}, 0.5f, false},
      {"outside the top plane", {0, 11.2f, 10}, 0.5f, false},
      {"outside the bottom plane", {0, -11.2f, 10}, 0.5f, false},
      {"larger than the view", {0, 0, 50}, 200.0f, true},
  };
  Frustum f = Frustum::FromViewProjection(SquareView().ViewProjectionMatrix());
  for (const Case& c : cases) {
    Bounds box(c.center, Vector3{2 * c.half, 2 * c.half, 2 * c.half});
    EXPECT_EQ(f.Intersects(box), c.visible) << c.what;
  }
}

TEST(FrustumTest, TurnedAndMovedViewCullsInItsOwnFrame) {
  RenderView view = SquareView();
  view.position = {5, 0, 0};
  view.rotation = Quaternion::Euler(0, 90, 0);  // looks along +x
  Frustum f = Frustum::FromViewProjection(view.ViewProjectionMatrix());
  EXPECT_TRUE(f.Intersects(Bounds({15, 0, 0}, Vector3::One)));
  EXPECT_FALSE(f.Intersects(Bounds({0, 0, 10}, Vector3::One)));  // ahead of the unturned view only
  EXPECT_FALSE(f.Intersects(Bounds({-5, 0, 0}, Vector3::One)));
}

TEST(FrustumTest, TransformedBoundsEncloseTheCarriedBox) {
  // A 2 x 2 x 2 box turned 45 degrees about y reaches sqrt(2) in x and z; moved and stretched in y.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), {1, 3, 1});
  Bounds world = TransformBounds(Bounds({0, 0, 0}, {2, 2, 2}), m);
  EXPECT_NEAR(world.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(world.center.y, 2.0f, 1e-5f);
  EXPECT_NEAR(world.center.z, 3.0f, 1e-5f);
  EXPECT_NEAR(world.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(world.extents.y, 3.0f, 1e-5f);
  EXPECT_NEAR(world.extents.z, std::sqrt(2.0f), 1e-5f);
  // An off-centre local box moves with the rotation.
  Bounds shifted =
      TransformBounds(Bounds({1, 0, 0}, {0, 0, 0}), Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)));
  EXPECT_NEAR(shifted.center.x, 0.0f, 1e-5f);
  EXPECT_NEAR(shifted.center.z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace Engine
