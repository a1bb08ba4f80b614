/*
 * Checks how a RectTransform turns anchors, pivot, position and size into a screen rectangle, and
 * when it recomputes that rectangle. Placement values are in canvas units; results are in screen
 * pixels after the canvas scale and the scales of the ancestors. Most tests run no frame at all:
 * WorldRect() and Stamp() reflect a setter, a changed parent, the screen size or the scale factor
 * as soon as they are asked. The stamp is compared for equality alone, as a sign that the
 * rectangle was rebuilt.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace Engine {
namespace {

// Example, "stretched off centre": the size is 1000 - 20 by 500 - 40, or 980 x 460. The pivot sits
// at the middle plus the position, (530, 240), so the lower left corner is (530 - 490, 240 - 230)
// = (40, 10).
struct PlacementCase {
  const char* name;
  float scaleFactor;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels on a 1000 x 500 screen
};

// Hand-computed: anchors as fractions of the parent, the pivot placed at the anchors' reference
// point plus anchoredPosition, the size beyond the anchors' span.
const PlacementCase kPlacements[] = {
    {"centred point", 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
    {"bottom-left corner", 1, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top-right corner", 1, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 430, 100, 50}},
    {"pivot top-left on the centre",
     1,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 50},
     {500, 200, 100, 50}},
    {"stretched with margins", 1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
    {"stretched off centre", 1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -10}, {-20, -40}, {40, 10, 980, 460}},
    {"top bar", 1, {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {0, 465, 1000, 30}},
    {"left column of a quarter", 1, {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 250, 500}},
    {"corner at scale 2", 2, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
    {"stretched at scale 2", 2, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {20, 40, 960, 420}},
    {"centred at scale 0.5",
     0.5f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 0},
     {100, 50},
     {525, 237.5f, 50, 25}},
};

class RectPlacementTest : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacementTest, LandsOnTheHandComputedScreenRectangle) {
  const PlacementCase& c = GetParam();
  // At scale 2 the canvas is 500 x 250 units, so a stretched box with size -20 is 480 units or 960
  // pixels wide. At 0.5 it is 2000 x 1000 units, and a box centred 100 to the right has its left
  // edge at unit 1050, pixel 525.
  scaler->scaleFactor = c.scaleFactor;
  RectTransform* box = Box(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
  ExpectRect(c.expected, box->WorldRect());
  const auto corners = box->WorldCorners();
  // One coordinate per corner covers the four sides once, in keeping with an order that runs
  // clockwise from the bottom left.
  EXPECT_NEAR(c.expected.XMin(), corners[0].x, 1e-3f);
  EXPECT_NEAR(c.expected.YMax(), corners[1].y, 1e-3f);
  EXPECT_NEAR(c.expected.XMax(), corners[2].x, 1e-3f);
  EXPECT_NEAR(c.expected.YMin(), corners[3].y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Placements, RectPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // For example "top-right corner" becomes "top_right_corner", since
                           // GoogleTest rejects spaces and dashes in names.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, ChildrenPlaceInsideTheirParentAndFollowItsScale) {
  RectTransform* panel = Box("panel", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  RectTransform* inner = Box("inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, panel);
  // The offsets are measured from the parent's corners: 10 + 5 = 15 and 20 + 5 = 25, with 10 taken
  // off each dimension.
  inner->SetOffsetMin({5, 5});
  inner->SetOffsetMax({-5, -5});
  ExpectRect({15, 25, 90, 40}, inner->WorldRect());

  // Scaling the panel about its pivot (its bottom-left corner) scales what is inside it.
  panel->GetTransform()->SetLocalScale({2, 2, 1});
  // The panel's corner stays at (10, 20) while the 5 unit margins double to 10, so the inner
  // corner moves to (20, 30) and its size doubles to 180 x 80.
  ExpectRect({20, 30, 180, 80}, inner->WorldRect());
  EXPECT_NEAR(2.0f, inner->WorldScale().x, 1e-6f);
}

TEST_F(RectTransformTest, OffsetsAndPositionSizeAreTwoViewsOfOnePlacement) {
  RectTransform* box = Box("box", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
  box->SetOffsetMin({10, 20});
  box->SetOffsetMax({-30, -40});
  // The size is the maximum offset minus the minimum: -30 - 10 = -40 and -40 - 20 = -60. The
  // position is the minimum plus pivot times size: 10 - 0.25 x 40 = 0 and 20 - 0.75 x 60 = -25.
  EXPECT_EQ((Vector2{-40, -60}), box->SizeDelta());
  EXPECT_EQ((Vector2{0, -25}), box->AnchoredPosition());
  EXPECT_EQ((Vector2{10, 20}), box->OffsetMin());
  EXPECT_EQ((Vector2{-30, -40}), box->OffsetMax());
  ExpectRect({10, 20, 960, 440}, box->WorldRect());

  // The pivot sits at the anchors' point interpolated by the pivot, plus anchoredPosition: with
  // stretched anchors a new pivot (1, 0) goes to the parent's bottom-right corner, moved by (0, -25).
  box->SetPivot({1, 0});
  ExpectRect({40, -25, 960, 440}, box->WorldRect());
}

// Each call sets one axis and must leave the other alone, so Top and Right combine: y = 500 - 15 -
// 40 = 445 and x = 1000 - 5 - 60 = 935. The second pair replaces both placements.
TEST_F(RectTransformTest, EdgeInsetsPinToTheNamedParentEdge) {
  RectTransform* box = Box("box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  box->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 40);
  box->SetInsetAndSizeFromParentEdge(RectEdge::Right, 5, 60);
  ExpectRect({935, 445, 60, 40}, box->WorldRect());
  box->SetInsetAndSizeFromParentEdge(RectEdge::Left, 5, 60);
  box->SetInsetAndSizeFromParentEdge(RectEdge::Bottom, 15, 40);
  ExpectRect({5, 15, 60, 40}, box->WorldRect());
}

TEST_F(RectTransformTest, RebuildsOnlyWhenSomethingItDependsOnChanged) {
  RectTransform* panel = Box("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* box = Box("box", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, panel);
  std::uint64_t stamp = box->Stamp();
  // Compares with the last stamp seen and then adopts the new one, so each check below covers just
  // the changes made since the check before it.
  auto changed = [&] {
    const std::uint64_t now = box->Stamp();
    const bool result = now != stamp;
    stamp = now;
    return result;
  };

  runtime.RunFrames(3);
  box->SetSizeDelta({10, 10});
  EXPECT_FALSE(changed()) << "frames and unchanged values rebuild nothing";

  box->SetSizeDelta({12, 10});
  EXPECT_TRUE(changed()) << "own setter";
  // The panel is centred, so losing 2 units of width moves its left edge, and with it the box, by
  // 1.
  panel->SetSizeDelta({-2, 0});
  EXPECT_TRUE(changed()) << "parent's rectangle";
  panel->GetTransform()->SetLocalScale({0.5f, 1, 1});
  EXPECT_TRUE(changed()) << "an ancestor's scale";
  UiScreen::Get().SetSize({800, 600});
  EXPECT_TRUE(changed()) << "screen size";
  scaler->scaleFactor = 2.0f;
  EXPECT_TRUE(changed()) << "scale factor";
  // Asking again with nothing changed in between must not rebuild.
  EXPECT_FALSE(changed());
}

}  // namespace
}  // namespace Engine
