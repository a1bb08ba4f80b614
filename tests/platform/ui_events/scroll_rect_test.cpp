#include "platform/ui_events/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "event_fixture.h"

namespace Engine {
namespace {

// A 300 x 300 viewport at the bottom-left with content 800 tall hanging from its top.
class ScrollRectTest : public EventFixture {
 protected:
  ScrollRectTest() {
    SceneObject* viewport = Area("viewport", {0, 0, 300, 300});
    scroll = viewport->AddComponent<ScrollRect>();
    auto* object = SceneObject::Create("content", viewport->GetTransform());
    content = object->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 800});
    object->AddComponent<Image>();
    scroll->content = content;
  }
  float Y() const { return content->AnchoredPosition().y; }
  // Press at (150, 150), move up by step pixels a frame for frames frames, release where it ends.
  // Returns the content's position just before the release.
  float Fling(float step, int frames) {
    Vector2 at{150, 150};
    Frame({Touch(1, at)});
    for (int i = 0; i < frames; ++i) {
      at.y += step;
      Frame({Touch(1, at)});
    }
    const float held = Y();
    Frame({Touch(1, at, false)});
    return held;
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSlowsByTheDecelerationRate) {
  // The drag begins once the finger is 10 pixels out, and the content follows it from there.
  EXPECT_NEAR(30.0f, Fling(5, 8), 1e-3f);
  const float released = Y();
  const float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 100.0f);
  EXPECT_LT(speed, 300.0f) << "the tracked velocity approaches the finger's 300 units a second";

  Frame({});
  EXPECT_GT(Y(), released) << "it goes on moving after the release";
  const float start = scroll->Velocity().y;
  for (int i = 0; i < 60; ++i) Frame({});
  // One second later the speed is decelerationRate of what it was.
  EXPECT_NEAR(start * 0.135f, scroll->Velocity().y, start * 0.01f);

  for (int i = 0; i < 600 && scroll->Velocity().y != 0.0f; ++i) Frame({});
  EXPECT_EQ(0.0f, scroll->Velocity().y) << "it comes to rest";
  const float rest = Y();
  EXPECT_NEAR(released + speed / std::log(1.0f / 0.135f), rest, 15.0f) << "it coasts about v / ln(1 / rate)";
  Frame({});
  EXPECT_EQ(rest, Y());
}

TEST_F(ScrollRectTest, APressStopsAMovingList) {
  Fling(5, 8);
  Frame({});
  ASSERT_GT(scroll->Velocity().y, 0.0f);
  const float y = Y();
  Frame({Touch(2, {150, 150})});
  EXPECT_EQ(0.0f, scroll->Velocity().y);
  Frame({Touch(2, {150, 150})});
  EXPECT_EQ(y, Y());
}

TEST_F(ScrollRectTest, EdgesByMovementType) {
  struct Case {
    ScrollMovement movement;
    bool stretchesPastTheEdge;
  };
  for (const Case c : {Case{ScrollMovement::Elastic, true}, Case{ScrollMovement::Clamped, false},
                       Case{ScrollMovement::Unrestricted, true}}) {
    SCOPED_TRACE(static_cast<int>(c.movement));
    scroll->movementType = c.movement;
    scroll->inertia = false;
    content->SetAnchoredPosition({0, 0});
    // Pull the content 100 pixels down from the top edge (after the 10 that begin the drag).
    Frame({Touch(1, {150, 250})});
    Frame({Touch(1, {150, 240})});
    Frame({Touch(1, {150, 190})});
    Frame({Touch(1, {150, 140})});
    const float pulled = Y();
    if (c.movement == ScrollMovement::Elastic) {
      EXPECT_LT(pulled, -10.0f);
      EXPECT_GT(pulled, -90.0f) << "an elastic edge gives less than the finger's travel";
    } else if (c.movement == ScrollMovement::Unrestricted) {
      EXPECT_NEAR(-100.0f, pulled, 1e-3f);
    } else {
      EXPECT_EQ(0.0f, pulled);
    }
    Frame({Touch(1, {150, 140}, false)});
    for (int i = 0; i < 60; ++i) Frame({});
    if (c.movement == ScrollMovement::Unrestricted)
      EXPECT_NEAR(-100.0f, Y(), 1e-3f);
    else
      EXPECT_NEAR(0.0f, Y(), 0.5f) << "back inside the viewport a second after the release";
  }
}

TEST_F(ScrollRectTest, OnlyEnabledAxesMove) {
  Frame({Touch(1, {150, 150})});
  Frame({Touch(1, {160, 160})});
  Frame({Touch(1, {210, 200})});
  scroll->StopMovement();
  Frame({Touch(1, {210, 200}, false)});
  EXPECT_EQ(0.0f, content->AnchoredPosition().x);
  EXPECT_NEAR(40.0f, content->AnchoredPosition().y, 1e-3f);
}

}  // namespace
}  // namespace Engine
