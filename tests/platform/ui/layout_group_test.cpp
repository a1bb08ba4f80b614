/*
 * Checks where linear and grid layout groups put their children, how a ContentSizeFitter sizes a
 * parent from its rows, and that a settled layout stops rebuilding. Each test builds a panel with
 * Box(), adds the group and its children, sets plain fields on the components and then runs a
 * frame, because the layout is applied during the frame. World rectangles are read after that and
 * compared with numbers worked out by hand. Screen y grows upwards, so a list that starts at the
 * top has falling y values.
 */
#include "platform/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

// A value of -1 marks a size the case does not state; it is copied to the child's LayoutElement
// unchanged.
struct ChildSpec {
  Vector2 min{-1, -1};
  Vector2 preferred{-1, -1};
  Vector2 flexible{-1, -1};
};

struct LinearCase {
  const char* name;
  bool vertical;
  // The third value is the top padding and the fourth the bottom, as the fitter test below shows;
  // the first two are the horizontal ones.
  RectPadding padding;
  float spacing;
  ChildAlignment alignment;
  bool control;
  bool expandWidth;
  bool expandHeight;
  bool reverse;
  std::vector<ChildSpec> children;  // without control, a child's own size is its preferred size
  std::vector<Rect> expected;       // screen pixels, the group's rectangle being (0, 0, 400, 300)
};

// In the centred case the block is 50 + 5 + 60 = 115 tall inside 300 - 40 = 260, leaving 145. Half
// of that, 72.5, goes above, so the first child's bottom is 300 - 20 - 72.5 - 50 = 157.5. When
// expanding, each child gets 72.5 more height instead. In the case short of room, three times 150
// plus 20 of spacing exceeds 400, so each width becomes (400 - 20) / 3 = 126.6667, still above the
// minimum of 50.
const LinearCase kLinearCases[] = {
    {"vertical from the top",
     true,
     {10, 10, 20, 20},
     5,
     ChildAlignment::UpperLeft,
     true,
     true,
     false,
     false,
     {{{-1, -1}, {100, 50}, {-1, -1}}, {{-1, -1}, {100, 60}, {-1, -1}}},
     {{10, 230, 380, 50}, {10, 165, 380, 60}}},
    {"vertical block centred",
     true,
     {10, 10, 20, 20},
     5,
     ChildAlignment::MiddleCenter,
     true,
     false,
     false,
     false,
     {{{-1, -1}, {100, 50}, {-1, -1}}, {{-1, -1}, {100, 60}, {-1, -1}}},
     {{150, 157.5f, 100, 50}, {150, 92.5f, 100, 60}}},
    {"vertical expanding shares spare room",
     true,
     {10, 10, 20, 20},
     5,
     ChildAlignment::UpperLeft,
     true,
     true,
     true,
     false,
     {{{-1, -1}, {100, 50}, {-1, -1}}, {{-1, -1}, {100, 60}, {-1, -1}}},
     {{10, 157.5f, 380, 122.5f}, {10, 20, 380, 132.5f}}},
    {"horizontal short of room shrinks toward min",
     false,
     {},
     10,
     ChildAlignment::UpperLeft,
     true,
     false,
     true,
     false,
     {{{50, -1}, {150, -1}, {-1, -1}}, {{50, -1}, {150, -1}, {-1, -1}}, {{50, -1}, {150, -1}, {-1, -1}}},
     {{0, 0, 126.6667f, 300}, {136.6667f, 0, 126.6667f, 300}, {273.3333f, 0, 126.6667f, 300}}},
    {"horizontal by flexible weight",
     false,
     {},
     0,
     ChildAlignment::UpperLeft,
     true,
     false,
     false,
     false,
     {{{-1, -1}, {0, 40}, {1, -1}}, {{-1, -1}, {0, 40}, {3, -1}}},
     {{0, 260, 100, 40}, {100, 260, 300, 40}}},
    {"horizontal reversed",
     false,
     {},
     0,
     ChildAlignment::UpperLeft,
     true,
     false,
     false,
     true,
     {{{-1, -1}, {0, 40}, {1, -1}}, {{-1, -1}, {0, 40}, {3, -1}}},
     {{300, 260, 100, 40}, {0, 260, 300, 40}}},
    {"own sizes kept, block to the lower right",
     false,
     {},
     0,
     ChildAlignment::LowerRight,
     false,
     false,
     false,
     false,
     {{{-1, -1}, {80, 40}, {-1, -1}}, {{-1, -1}, {80, 40}, {-1, -1}}},
     {{240, 0, 80, 40}, {320, 0, 80, 40}}},
};

class LinearLayoutTest : public UiFixture, public ::testing::WithParamInterface<LinearCase> {};

// Every case runs on the same 400 x 300 panel at the screen's origin with the canvas scale at 1,
// so the expected values are both panel units and screen pixels.
TEST_P(LinearLayoutTest, PlacesChildrenOnTheHandComputedRectangles) {
  const LinearCase& c = GetParam();
  RectTransform* panel = Box("panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  // The two branches have different pointer types, so one is cast to the common base and the other
  // converts to it.
  LinearLayoutGroup* group =
      c.vertical
          ? static_cast<LinearLayoutGroup*>(panel->GetSceneObject()->AddComponent<VerticalLayoutGroup>())
          : panel->GetSceneObject()->AddComponent<HorizontalLayoutGroup>();
  group->padding = c.padding;
  group->spacing = c.spacing;
  group->childAlignment = c.alignment;
  group->childControlWidth = group->childControlHeight = c.control;
  group->childForceExpandWidth = c.expandWidth;
  group->childForceExpandHeight = c.expandHeight;
  group->reverseArrangement = c.reverse;
  std::vector<RectTransform*> children;
  for (const ChildSpec& spec : c.children) {
    // Centred anchors and the offset (7, 7) differ from what any case expects, so a child the
    // group failed to place would be noticed. The size matters when control is off: the 80 x 40
    // children then keep it and form a 160 wide block starting at 400 - 160 = 240.
    RectTransform* child =
        Box("child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}, spec.preferred, panel);
    auto* element = child->GetSceneObject()->AddComponent<LayoutElement>();
    element->minWidth = spec.min.x;
    element->minHeight = spec.min.y;
    element->preferredWidth = spec.preferred.x;
    element->preferredHeight = spec.preferred.y;
    element->flexibleWidth = spec.flexible.x;
    element->flexibleHeight = spec.flexible.y;
    children.push_back(child);
  }
  // A child that ignores layout keeps its own placement and takes no room.
  RectTransform* ignored = Box("ignored", {0, 0}, {0, 0}, {0, 0}, {1, 2}, {3, 4}, panel);
  // It is added last and still must not shift the others, although the group sees it as one more
  // child of the panel.
  ignored->GetSceneObject()->AddComponent<LayoutElement>()->ignoreLayout = true;

  runtime.RunFrame(1.0f / 60.0f);
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectRect(c.expected[i], children[i]->WorldRect(), 1e-3f);
  }
  // Same numbers as given to Box(), so the group has not touched it.
  ExpectRect({1, 2, 3, 4}, ignored->WorldRect());
}

INSTANTIATE_TEST_SUITE_P(Cases, LinearLayoutTest, ::testing::ValuesIn(kLinearCases), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
  // unique within the suite. The cast matters because isalnum is undefined for negative char
  // values.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

using LayoutTest = UiFixture;

// One grid is reconfigured for each row of the table, which also shows that changed fields take
// effect on the next frame. The cells start at 1 x 1, so their expected size has to come from
// cellSize.
TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
  RectTransform* panel = Box("panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  auto* grid = panel->GetSceneObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(Box("cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1}, panel));

  struct Expectation {
    GridCorner corner;
    GridConstraint constraint;
    GridAxis axis;
    // The first cell reveals the start corner and the fourth reveals the fill direction and where
    // a line wraps.
    Rect first, fourth;
  };
  // In the second case the five cells need three rows, 3 x 50 + 2 x 5 = 160 tall, so the block's
  // bottom is at 300 - 160 = 140. Its second column starts at 110, which puts the first cell at
  // (110, 140). The fourth is one row up in the left column, at 140 + 55 = 195.
  const Expectation table[] = {
      // Three columns fit 400 (3 x 100 + 2 x 10), so the fourth cell starts the second row.
      {GridCorner::UpperLeft,
       GridConstraint::Flexible,
       GridAxis::Horizontal,
       {0, 250, 100, 50},
       {0, 195, 100, 50}},
      // Two fixed columns, three rows, numbered from the lower right.
      {GridCorner::LowerRight,
       GridConstraint::FixedColumnCount,
       GridAxis::Horizontal,
       {110, 140, 100, 50},
       {0, 195, 100, 50}},
      // Filling by columns: five rows fit 300 (5 x 50 + 4 x 5), so all five go down the first column.
      {GridCorner::UpperLeft,
       GridConstraint::Flexible,
       GridAxis::Vertical,
       {0, 250, 100, 50},
       {0, 85, 100, 50}},
  };
  for (const Expectation& e : table) {
    SCOPED_TRACE(static_cast<int>(e.corner) * 10 + static_cast<int>(e.constraint));
    grid->startCorner = e.corner;
    grid->constraint = e.constraint;
    grid->startAxis = e.axis;
    runtime.RunFrame(1.0f / 60.0f);
    ExpectRect(e.first, cells[0]->WorldRect());
    ExpectRect(e.fourth, cells[3]->WorldRect());
  }
}

TEST_F(LayoutTest, FitterSizesContentToItsRowsAndInactiveRowsTakeNoRoom) {
  // A list's content: pinned to the top of its parent, as tall as its rows.
  RectTransform* content = Box("content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* group = content->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {0, 0, 4, 6};
  group->spacing = 2;
  group->childForceExpandHeight = false;
  // Height alone is fitted. The width follows from the anchors, which stretch across the 1000
  // pixel screen.
  content->GetSceneObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 8; ++i) {
    RectTransform* row = Box("row", {0, 0}, {0, 0}, {0, 0}, {}, {10, 10}, content);
    row->GetSceneObject()->AddComponent<LayoutElement>()->preferredHeight = 30;
    rows.push_back(row);
  }
  runtime.RunFrame(1.0f / 60.0f);
  // 4 + 8 x 30 + 7 x 2 + 6 = 264 tall, hanging from the top of the 1000 x 500 screen.
  ExpectRect({0, 236, 1000, 264}, content->WorldRect());
  ExpectRect({0, 466, 1000, 30}, rows[0]->WorldRect());
  // Seven steps of 30 + 2 below the first row: 466 - 224 = 242, which leaves the bottom padding of
  // 6 above 236.
  ExpectRect({0, 242, 1000, 30}, rows[7]->WorldRect());

  rows[3]->GetSceneObject()->SetActive(false);
  runtime.RunFrame(1.0f / 60.0f);
  // The hidden row gives up its spacing as well as its height: 264 - 32 = 232. The top edge stays
  // put, so the bottom rises to 268.
  ExpectRect({0, 268, 1000, 232}, content->WorldRect());
  ExpectRect({0, 274, 1000, 30}, rows[7]->WorldRect());
}

// The first two frames let the layout settle before the stamp is taken. After that, the group runs
// again but must not disturb the row's rectangle until the screen changes.
TEST_F(LayoutTest, ASteadyLayoutRebuildsNoRectangle) {
  RectTransform* panel = Box("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  panel->GetSceneObject()->AddComponent<VerticalLayoutGroup>();
  RectTransform* row = Box("row", {0, 0}, {0, 0}, {0, 0}, {}, {10, 10}, panel);
  runtime.RunFrames(2);
  const std::uint64_t stamp = row->Stamp();
  runtime.RunFrames(3);
  EXPECT_EQ(stamp, row->Stamp());
  UiScreen::Get().SetSize({800, 400});
  runtime.RunFrame(1.0f / 60.0f);
  EXPECT_NE(stamp, row->Stamp());
  // The row was created 10 x 10 and has no LayoutElement; the group's default settings stretch it
  // over the whole panel.
  ExpectRect({0, 0, 800, 400}, row->WorldRect());
}

}  // namespace
}  // namespace Engine
