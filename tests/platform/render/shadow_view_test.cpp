// Where the sun's shadow map looks: the sphere it covers, that it holds still while the view moves
// less than a texel, and that casters toward the sun still land in its depth range.

#include "platform/render/shadow_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/vector4.h"

namespace Engine {
namespace {

Vector3 MapPoint(const ShadowView& shadow, Vector3 world) {
  Vector4 clip = shadow.viewProjection * Vector4{world.x, world.y, world.z, 1.0f};
  return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

RenderView LensSquare() {
  RenderView view;
  view.fieldOfView = 90.0f;  // tan 45 = 1 both ways
  view.aspect = 1.0f;
  view.nearPlane = 1.0f;
  view.farPlane = 500.0f;
  return view;
}

TEST(ShadowViewTest, CoversTheNearPartOfTheViewWithTheSmallestSphereThroughItsCorners) {
  struct Case {
    const char* name;
    float distance;
    float radius;  // by hand
  };
  // k = tan^2 + tan^2 = 2. From 1 to 9 the centre sits at (1 + 9) (1 + 2) / 2 = 15, past the far
  // plane, so at 9 with the far corners 9 * sqrt 2 = 12.73 away (the near ones 8.06). From 1 to 2 it
  // sits at 4.5 - past 2 too - with the far corners 2 * sqrt 2 = 2.83 away. A narrow lens keeps the
  // centre inside: with tan = 0.25 both ways, k = 0.125, from 1 to 41 the centre is at 23.625 and
  // every corner sqrt(17.375^2 + 41^2 / 8) = 22.63 away.
  const Case cases[] = {{"square lens, 9 deep", 9.0f, 12.728f}, {"square lens, 2 deep", 2.0f, 2.828f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowView shadow = FitShadowView(LensSquare(), {0, -1, 0}, c.distance, 1000, 0.0f);
    EXPECT_NEAR(shadow.radius, c.radius, 1e-2f);
    EXPECT_NEAR(shadow.texelSize, 2.0f * c.radius / 1000.0f, 1e-4f);
  }
  RenderView narrow = LensSquare();
  narrow.fieldOfView = 2.0f * std::atan(0.25f) * 57.29578f;
  ShadowView shadow = FitShadowView(narrow, {0, -1, 0}, 41.0f, 1000, 0.0f);
  EXPECT_NEAR(shadow.radius, 22.63f, 2e-2f);
  // Straight down onto the view's axis: the centre (0, 0, 23.6) is the middle of the map.
  Vector3 centre = MapPoint(shadow, {0, 0, 23.625f});
  EXPECT_NEAR(centre.x, 0.0f, 2.0f / 1000.0f);
  EXPECT_NEAR(centre.y, 0.0f, 2.0f / 1000.0f);
}

TEST(ShadowViewTest, MovingTheViewSlidesTheMapByWholeTexelsOnly) {
  const Vector3 sun = (Quaternion::Euler(50, 30, 0) * Vector3::Forward).Normalized();
  RenderView view = LensSquare();
  const ShadowView first = FitShadowView(view, sun, 40.0f, 512, 20.0f);
  const float texel = 2.0f / 512.0f;  // in the map's clip units
  const Vector3 landmark{3.3f, 0.7f, 12.1f};
  const Vector3 before = MapPoint(first, landmark);
  for (float step : {0.013f, 0.21f, 1.7f, 9.4f}) {
    SCOPED_TRACE(step);
    view.position = {step, 0.3f * step, 2.0f * step};
    view.rotation = Quaternion::Euler(0, 7.0f * step, 0);
    const ShadowView moved = FitShadowView(view, sun, 40.0f, 512, 20.0f);
    EXPECT_FLOAT_EQ(moved.radius, first.radius);
    const Vector3 after = MapPoint(moved, landmark);
    // The landmark keeps its place within its texel: shadow edges do not crawl.
    for (float shift : {after.x - before.x, after.y - before.y}) {
      const float texels = shift / texel;
      EXPECT_NEAR(texels, std::round(texels), 2e-2f);
    }
  }
}

TEST(ShadowViewTest, CastersUpToTheirReachTowardTheSunStayInsideTheDepthRange) {
  const Vector3 sun{0, -1, 0};
  const ShadowView shadow = FitShadowView(LensSquare(), sun, 9.0f, 1024, 30.0f);
  const Vector3 centre{0, 0, 9};
  // Above the sphere's top (12.7 over the centre) by less than the reach: in range, nearer the sun.
  const float high = MapPoint(shadow, centre + Vector3{0, 40.0f, 0}).z;
  const float ground = MapPoint(shadow, centre).z;
  EXPECT_GE(high, -1.0f);
  EXPECT_LT(high, ground);
  EXPECT_LT(MapPoint(shadow, centre + Vector3{0, 50.0f, 0}).z, -1.0f);  // past the reach: clipped
  EXPECT_LE(MapPoint(shadow, centre - Vector3{0, 12.7f, 0}).z, 1.0f);
}

}  // namespace
}  // namespace Engine
