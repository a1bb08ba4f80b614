/*
 * Checks which graphic a pointer reaches when several lie on top of one another, and that drawing
 * follows the same order. The tests start from one shared scene, change one property at a time and
 * ask again for the topmost hit, so each step builds on the state left by those before it. Sort
 * orders, sibling order, groups, masks and nested canvases are covered in turn.
 */
#include "platform/ui/canvas_traversal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

// Two overlapping canvases, each with a full-screen backdrop and a panel of two overlapping
// buttons; a point in the middle of the screen is over all of them.
class RaycastTest : public UiFixture {
 protected:
  // The order of creation matters. This canvas comes after the fixture's own and so wins at equal
  // sort orders, and later siblings lie above earlier ones, which puts "second" on top of "first".
  RaycastTest() {
    upper = MakeCanvas("upper", 0);
    backdrop = Fill("backdrop", canvasRect);
    panel = Fill("panel", canvasRect);
    first = Fill("first", panel->GetRectTransform());
    second = Fill("second", panel->GetRectTransform());
  }

  RectTransform* MakeCanvas(const char* name, int sortOrder) {
    auto* object = SceneObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    object->AddComponent<Canvas>()->sortOrder = sortOrder;
    return rect;
  }
  Image* Fill(const char* name, RectTransform* parent) {
    auto* object = SceneObject::Create(name, parent->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    // Anchors at opposite corners with no size of their own make the image cover its parent.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return object->AddComponent<Image>();
  }
  // Gives the name of the graphic hit, or "none", so that a failed check shows which one was in
  // the way.
  std::string Hit(Vector2 at = {500, 250}) {
    const UiRaycastHit hit = CanvasTraversal::Raycast(UiSystem::Get(), at);
    return hit ? hit.graphic->GetSceneObject()->GetName() : std::string("none");
  }

  RectTransform* upper = nullptr;
  Image* backdrop = nullptr;
  Image* panel = nullptr;
  Image* first = nullptr;
  Image* second = nullptr;
};

TEST_F(RaycastTest, TopmostIsTheLastDrawnOnTheHighestCanvas) {
  Image* cover = Fill("cover", upper);
  EXPECT_EQ("cover", Hit()) << "equal sort orders: the canvas enabled later is on top";

  canvas->sortOrder = 5;
  EXPECT_EQ("second", Hit()) << "a higher sort order goes on top";
  second->GetSceneObject()->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ("first", Hit()) << "inside a canvas the later sibling is on top";

  canvas->sortOrder = -1;
  EXPECT_EQ("cover", Hit());
  cover->raycastTarget = false;
  EXPECT_EQ("first", Hit()) << "a graphic that is no raycast target lets the pointer through";
  upper->GetSceneObject()->SetActive(false);
  // Turned back on, so that only the inactive canvas can be the reason why "cover" isn't hit.
  cover->raycastTarget = true;
  EXPECT_EQ("first", Hit()) << "an inactive canvas takes nothing";
  EXPECT_EQ("none", Hit({1200, 250})) << "off the screen";
}

TEST_F(RaycastTest, CanvasGroupsBlockTheirSubtreeUnlessAChildIgnoresThem) {
  auto* group = panel->GetSceneObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ("backdrop", Hit()) << "the whole panel lets pointers through";

  auto* own = first->GetSceneObject()->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  // Stays off for the rest of the test. Once the panel's group is disabled, "second" would lie
  // above "first" and be hit in its place.
  second->GetSceneObject()->SetActive(false);
  EXPECT_EQ("first", Hit()) << "a group that ignores its parents takes pointers again";

  group->SetEnabled(false);
  // Now "first" listens to its parents again, so it can be hit only if the disabled group is
  // really skipped.
  own->ignoreParentGroups = false;
  EXPECT_EQ("first", Hit()) << "a disabled group does not count";

  group->SetEnabled(true);
  group->blocksRaycasts = true;
  group->alpha = 0.5f;
  own->alpha = 0.5f;
  EXPECT_FLOAT_EQ(0.25f, CanvasGroup::StateAt(*first->GetSceneObject()).alpha)
      << "alphas multiply down the tree";
  // The child's own group was left as it was, so the false comes down from the panel.
  group->interactable = false;
  EXPECT_FALSE(CanvasGroup::StateAt(*first->GetSceneObject()).interactable);
}

TEST_F(RaycastTest, MasksClipWhatPointersCanReach) {
  // The second button moves half off its panel; the panel masks it to its left half of the screen.
  panel->GetRectTransform()->SetAnchors({0, 0}, {0.5f, 1});
  // The panel now covers x from 0 to 500 and its child, moved by 300, covers 300 to 800. The point
  // at 400 lies in both. The one at 600 is on the button but outside the mask, so it falls through
  // to the backdrop.
  second->GetRectTransform()->SetAnchoredPosition({300, 0});
  panel->GetSceneObject()->AddComponent<RectMask>();
  EXPECT_EQ("second", Hit({400, 250}));
  EXPECT_EQ("backdrop", Hit({600, 250})) << "outside the mask the button cannot be hit";
  EXPECT_TRUE(RectMask::StateAt(*second->GetSceneObject()).clipped);
  ExpectRect({0, 0, 500, 500}, RectMask::StateAt(*second->GetSceneObject()).rect);
}

TEST_F(RaycastTest, ANestedCanvasWithItsOwnOrderSortsApart) {
  auto* nested = second->GetSceneObject()->AddComponent<Canvas>();
  Image* cover = Fill("cover", upper);
  // Without overrideSorting the nested canvas stays in its parent's place, below the upper canvas.
  EXPECT_EQ("cover", Hit());
  nested->overrideSorting = true;
  nested->sortOrder = 10;
  EXPECT_EQ("second", Hit()) << "the nested canvas rises over the other canvas";
  nested->sortOrder = -10;
  // Out of the way, or it would be hit first and hide how the fixture's canvas is sorted.
  cover->GetSceneObject()->SetActive(false);
  EXPECT_EQ("first", Hit()) << "and sinks below its own parent canvas";

  std::vector<std::string> order;
  CanvasTraversal::InDrawOrder(UiSystem::Get(), [&](Graphic& graphic, const DrawState&) {
    order.push_back(graphic.GetSceneObject()->GetName());
  });
  // Drawing runs from back to front, so the last name is the one the raycast above found. "cover"
  // is absent because it is inactive.
  EXPECT_EQ((std::vector<std::string>{"second", "backdrop", "panel", "first"}), order);
}

}  // namespace
}  // namespace Engine
