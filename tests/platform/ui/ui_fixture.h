/*
 * Builds the scene the UI tests share: a canvas at scale factor 1 by default, with Box() hanging
 * rectangles below it. The header also supplies the comparison of rectangles.
 */
#pragma once
// A runtime with a screen of a chosen size and a root canvas covering it.

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"

namespace Engine {

class UiFixture : public ::testing::Test {
 protected:
  // UiScreen is shared by the whole process, so setting the size here undoes what an earlier test
  // left behind. The runtime member is constructed before this body runs, ahead of the first
  // SceneObject.
  explicit UiFixture(Vector2 screen = {1000.0f, 500.0f}) {
    UiScreen::Get().SetSize(screen);
    auto* object = SceneObject::Create("Canvas");
    canvasRect = object->AddComponent<RectTransform>();
    canvas = object->AddComponent<Canvas>();
    scaler = object->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  }

  // A rectangle under parent (the canvas when null).
  RectTransform* Box(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size, RectTransform* parent = nullptr) {
    auto* object = SceneObject::Create(name, (parent != nullptr ? parent : canvasRect)->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    // Anchors are set before position and size, which are measured relative to them.
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
  }

  Runtime runtime;
  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

// Names no rectangle on failure, so callers in loops add SCOPED_TRACE.
inline void ExpectRect(const Rect& expected, const Rect& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.width, actual.width, tolerance);
  EXPECT_NEAR(expected.height, actual.height, tolerance);
}

}  // namespace Engine
