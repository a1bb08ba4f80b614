/*
 * Checks the small geometric value types and the colour type with hand-worked numbers. The edge
 * rules differ between the shapes: a box includes its faces and counts touching boxes as
 * intersecting, while a rectangle leaves out its maximum edges and does not count a shared edge as
 * overlap. Rays normalize their direction, so the distances from the box test are in world units.
 * Colours interpolate and multiply channel by channel, alpha included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "support/math_printers.h"

namespace Engine {
namespace {

TEST(Bounds, IsBuiltFromCentreAndSizeAndGrowsByEncapsulating) {
  Bounds box({1, 2, 3}, {2, 4, 6});
  // The constructor takes the full size, while extents holds half of it, so this box reaches from
  // 0 to (2, 4, 6).
  EXPECT_EQ(Vector3(1, 2, 3), box.extents);
  EXPECT_EQ(Vector3(0, 0, 0), box.Min());
  EXPECT_EQ(Vector3(2, 4, 6), box.Max());
  EXPECT_EQ(Vector3(2, 4, 6), box.Size());
  // The point is already inside, so the box must not change; growing never shrinks it.
  box.Encapsulate(Vector3(1, 2, 3));
  EXPECT_EQ(Vector3(0, 0, 0), box.Min());
  // Only the axes that the point lies outside of grow: x down to -2 and y up to 5, while z stays
  // at 0..6.
  box.Encapsulate(Vector3(-2, 5, 3));
  EXPECT_EQ(Vector3(-2, 0, 0), box.Min());
  EXPECT_EQ(Vector3(2, 5, 6), box.Max());
  box.Encapsulate(Bounds::FromMinMax({0, 0, -1}, {1, 1, 10}));
  EXPECT_EQ(Vector3(-2, 0, -1), box.Min());
  EXPECT_EQ(Vector3(2, 5, 10), box.Max());
  // The amount is added to the full size, so each face moves out by half of it: the minimum x goes
  // from -2 to -3.
  box.Expand(2);
  EXPECT_EQ(Vector3(-3, -1, -2), box.Min());
}

TEST(Bounds, ContainsIntersectsAndClosestPointIncludeTheFaces) {
  const Bounds box = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 point;
    bool inside;
    Vector3 closest;
  };
  // The closest point clamps each axis separately, so a point inside is its own closest point and
  // (-1, -1, 5) lands on the corner (0, 0, 2).
  const Case cases[] = {
      {{1, 1, 1}, true, {1, 1, 1}},    {{2, 1, 0}, true, {2, 1, 0}},       {{3, 1, 1}, false, {2, 1, 1}},
      {{-1, -1, 5}, false, {0, 0, 2}}, {{1, 2.001f, 1}, false, {1, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    EXPECT_EQ(c.inside, box.Contains(c.point)) << testing::PrintToString(c.point);
    EXPECT_EQ(c.closest, box.ClosestPoint(c.point)) << testing::PrintToString(c.point);
  }
  // The point is 1 outside on x and on y but within the box on z, giving 1 + 1 + 0.
  EXPECT_FLOAT_EQ(2.0f, box.SqrDistance({-1, -1, 1}));
  EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({1, 1, 1}, {3, 3, 3})));
  EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({2, 0, 0}, {3, 1, 1})));  // touching faces
  EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
  EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({0, 0, 3}, {1, 1, 4})));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
  const Bounds box = Bounds::FromMinMax({-1, -1, 4}, {1, 1, 6});
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  };
  // The entry is where the last axis comes into range. The diagonal ray reaches z = 4 after 1 unit
  // along x but x = -1 after 2, so it enters at (-1, 0, 5), sqrt(8) away. A start inside counts as
  // distance 0, and a box behind the origin is a miss.
  const Case cases[] = {
      {Ray(Vector3::Zero, Vector3::Forward), true, 4.0f},
      {Ray({0, 0, 10}, Vector3::Back), true, 4.0f},
      {Ray(Vector3::Zero, Vector3::Back), false, 0.0f},
      {Ray({0, 0, 5}, Vector3::Right), true, 0.0f},     // starts inside
      {Ray({0, 3, 0}, Vector3::Forward), false, 0.0f},  // parallel, beside the box
      {Ray({-5, 0, 5}, {1, 0, 0}), true, 4.0f},
      {Ray({-3, 0, 3}, {1, 0, 1}), true, std::sqrt(8.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &*std::begin(cases)));
    float distance = -1.0f;
    EXPECT_EQ(c.hit, box.IntersectRay(c.ray, distance)) << testing::PrintToString(c.ray.Origin());
    // The distance is compared for hits alone; for misses the 0 in the table is a filler.
    if (c.hit) {
      EXPECT_NEAR(c.distance, distance, 1e-5f) << testing::PrintToString(c.ray.Origin());
    }
  }
}

TEST(Ray, KeepsItsDirectionNormalized) {
  Ray ray({1, 0, 0}, {0, 0, 5});
  EXPECT_EQ(Vector3::Forward, ray.Direction());
  EXPECT_EQ(Vector3(1, 0, 3), ray.GetPoint(3));
  ray.SetDirection({0, -2, 0});
  // The direction (0, -2, 0) is stored with length 1, so a distance of 2 ends at y = -2 and not
  // -4.
  EXPECT_EQ(Vector3(1, -2, 0), ray.GetPoint(2));
}

TEST(Rect, ContainsIncludesTheMinimumEdgesOnlyAndTouchingIsNoOverlap) {
  const Rect rect(10, 20, 30, 40);
  EXPECT_EQ(Vector2(25, 40), rect.Center());
  EXPECT_EQ(Vector2(10, 20), rect.Min());
  EXPECT_EQ(Vector2(40, 60), rect.Max());
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The minimum corner is inside, but points at x = 40 or y = 60 are not, so rectangles set side
  // by side do not both claim a point on their shared edge.
  const Case cases[] = {
      {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false}};
  for (const auto& c : cases) EXPECT_EQ(c.inside, rect.Contains(c.point)) << testing::PrintToString(c.point);
  EXPECT_TRUE(rect.Overlaps(Rect(35, 55, 10, 10)));
  EXPECT_FALSE(rect.Overlaps(Rect(40, 20, 10, 10)));  // shares an edge
  EXPECT_FALSE(rect.Overlaps(Rect(0, 0, 5, 5)));
  // A negative width extends to the left of x, so this covers 6..10, and Min and Contains must
  // work with the sorted edges.
  const Rect flipped(10, 20, -4, 6);
  EXPECT_EQ(Vector2(6, 20), flipped.Min());
  EXPECT_TRUE(flipped.Contains({7, 21}));
  // MinMaxRect takes edges instead of a size: 4 - 1 = 3 wide and 6 - 2 = 4 high.
  EXPECT_EQ(Rect(1, 2, 3, 4), Rect::MinMaxRect(1, 2, 4, 6));
}

TEST(Color, LerpClampsAndConstantsAreOpaque) {
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color::Lerp(Color::Black, Color::White, 0.5f));
  EXPECT_EQ(Color::White, Color::Lerp(Color::Black, Color::White, 3.0f));
  EXPECT_EQ(Color(0, 0, 0, 0.5f), Color::Lerp(Color::Clear, Color::Black, 0.5f));
  // Red may go past 1, as neither the factor nor the channels are clamped. Alpha stays 1 because
  // both ends have it.
  EXPECT_EQ(Color(1.5f, 0, 0, 1), Color::LerpUnclamped(Color::Black, Color::Red, 1.5f));
  // Colour and alpha fade together from the transparent black of Clear, so red is 0.25 as well as
  // alpha.
  EXPECT_EQ(Color(0.25f, 0, 0, 0.25f), Color::Lerp(Color::Clear, Color::Red, 0.25f));
  EXPECT_EQ(1.0f, Color::Red.a);
  EXPECT_EQ(Color(0.5f, 0, 0.25f, 1), Color(1, 0, 0.5f, 1) * Color(0.5f, 1, 0.5f, 1));
}

}  // namespace
}  // namespace Engine
