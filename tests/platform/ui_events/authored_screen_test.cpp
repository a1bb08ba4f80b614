// A screen authored as a scene file: every UI component's fields read from JSON by name.

#include <gtest/gtest.h>

#include <vector>

#include "event_fixture.h"
#include "platform/reflection/object_tree.h"
#include "platform/reflection/object_tree_builder.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui_events/event_trigger.h"
#include "platform/ui_events/scroll_rect.h"

namespace Engine {
namespace {

// References are paths from the root object, and both point forward: List names Rows and the
// trigger names Popup before either appears in the text. Enum values are written by name. Popup
// starts inactive, so the click at the end has something to change. The raw string ends at the
// first closing parenthesis followed by a quote, so the JSON must not contain that pair.
constexpr const char* kScreen = R"({ "objects": [
  { "name": "Menu", "components": [
      { "type": "Engine.RectTransform" },
      { "type": "Engine.Canvas", "fields": { "sortOrder": 3 } },
      { "type": "Engine.CanvasScaler", "fields": { "uiScaleMode": "ScaleWithScreenSize",
          "referenceResolution": [500, 250], "matchWidthOrHeight": 1 } } ],
    "children": [
      { "name": "List", "components": [
          { "type": "Engine.RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0.5, 1],
              "pivot": [0, 0], "sizeDelta": [0, 0] } },
          { "type": "Engine.Image", "fields": { "color": [0, 0, 0, 0.5] } },
          { "type": "Engine.ScrollRect", "fields": { "content": {"ref": "Menu/List/Rows"},
              "movementType": "Clamped", "decelerationRate": 0.5 } },
          { "type": "Engine.RectMask" } ],
        "children": [
          { "name": "Rows", "components": [
              { "type": "Engine.RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1],
                  "pivot": [0.5, 1], "sizeDelta": [0, 0] } },
              { "type": "Engine.VerticalLayoutGroup", "fields": { "padding": { "top": 10 }, "spacing": 5,
                  "childForceExpandHeight": false, "childAlignment": "UpperCenter" } },
              { "type": "Engine.ContentSizeFitter", "fields": { "verticalFit": "PreferredSize" } } ],
            "children": [
              { "name": "Play", "components": [
                  { "type": "Engine.RectTransform" },
                  { "type": "Engine.LayoutElement", "fields": { "preferredHeight": 40 } },
                  { "type": "Engine.Image", "fields": { "type": "Filled", "fillMethod": "Horizontal",
                      "fillAmount": 0.5, "sprite": { "name": "button", "size": [64, 32] } } },
                  { "type": "Engine.EventTrigger", "fields": { "triggers": [
                      { "eventID": "PointerClick",
                        "actions": [ { "target": {"ref": "Menu/Popup"}, "action": "SetActive", "argument": "true" } ] } ] } } ] },
              { "name": "Quit", "components": [
                  { "type": "Engine.RectTransform" },
                  { "type": "Engine.LayoutElement", "fields": { "preferredHeight": 40 } },
                  { "type": "Engine.Image" } ] } ] } ] },
      { "name": "Popup", "active": false, "components": [ { "type": "Engine.RectTransform" } ] } ] } ] })";

using AuthoredScreenTest = EventFixture;

// Takes the text through the real stages in order: parse into a description, build the objects,
// activate them, then run a frame so that scaling and layout are applied before anything is
// measured.
TEST_F(AuthoredScreenTest, ASceneFileBuildsAWorkingScreen) {
  ObjectTreeDesc tree;
  std::vector<LoadError> errors;
  ASSERT_TRUE(ParseObjectTree(kScreen, "scenes/menu.json", tree, errors));
  BuiltObjects built;
  EXPECT_TRUE(BuildObjectTree(tree, {}, built, errors));
  // The message is streamed only if the assertion fails, so front() is not called on an empty
  // list. Both stages add to the same list, which makes this check cover parsing as well as
  // building.
  ASSERT_TRUE(errors.empty()) << errors.front().message;
  built.Activate();
  SceneObject* menu = built.roots[0].Get();
  ASSERT_NE(nullptr, menu);
  runtime.RunFrame(1.0f / 60.0f);

  // The 1000 x 500 screen against a 500 x 250 reference: factor 2.
  EXPECT_FLOAT_EQ(2.0f, menu->GetComponent<Canvas>()->ScaleFactor());
  Transform* rows = menu->GetTransform()->Find("List/Rows");
  ASSERT_NE(nullptr, rows);
  // Rows: 10 + 40 + 5 + 40 canvas units tall, from the top of the left half; Play below the padding.
  const Rect rowsRect = rows->GetSceneObject()->GetComponent<RectTransform>()->WorldRect();
  // The fitter makes Rows 95 units tall, 190 pixels, so its bottom is at 310. Its width is half of
  // the 500 unit canvas, 250 units or 500 pixels.
  EXPECT_FLOAT_EQ(500 - 95 * 2, rowsRect.y);
  EXPECT_FLOAT_EQ(500, rowsRect.width);
  auto* play = rows->Find("Play")->GetSceneObject()->GetComponent<Image>();
  const Rect playRect = play->GetRectTransform()->WorldRect();
  // Play's bottom lies 10 units of padding plus its own 40 below the top, which is 100 pixels, so
  // y is 400.
  EXPECT_FLOAT_EQ(500 - 50 * 2, playRect.y);
  EXPECT_FLOAT_EQ(80, playRect.height);
  EXPECT_EQ(ImageType::Filled, play->Type());
  EXPECT_EQ(0.5f, play->FillAmount());
  EXPECT_EQ((Vector2{64, 32}), play->Sprite().size);

  auto* scroll = menu->GetTransform()->Find("List")->GetSceneObject()->GetComponent<ScrollRect>();
  // Shows that the path in the file was resolved to the very component the tree holds, not to a
  // copy.
  EXPECT_EQ(rows->GetSceneObject()->GetComponent<RectTransform>(), scroll->content.Get());
  EXPECT_EQ(ScrollMovement::Clamped, scroll->movementType);

  // A click on Play shows the popup through the authored trigger.
  const Vector2 onPlay = playRect.Center();
  // A click takes a press in one frame and a release at the same point in the next. The point is
  // (250, 440), the centre of Play, which lies inside List and its mask.
  Frame({Mouse(onPlay, true)});
  Frame({Mouse(onPlay, false)});
  // The action's argument is the text "true", so this also covers turning it into the value
  // SetActive needs.
  EXPECT_TRUE(menu->GetTransform()->Find("Popup")->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Engine
