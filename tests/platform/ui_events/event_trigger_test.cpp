/*
 * Checks that an EventTrigger runs both its configured actions and the listeners added in code,
 * each for its own kind of event. An action names its target, an operation and an argument as
 * text, so it is resolved when the event arrives. Presses go through the fixture's event system,
 * and the results are read from the target's active state, a counter and captured log messages.
 */
#include "platform/ui_events/event_trigger.h"

#include <gtest/gtest.h>

#include "event_fixture.h"
#include "platform/log/log_sinks.h"

namespace Engine {
namespace {

using EventTriggerTest = EventFixture;

TEST_F(EventTriggerTest, AuthoredActionsAndListenersRunForTheirEventKindOnly) {
  SceneObject* button = Area("button", {0, 0, 100, 100});
  SceneObject* popup = SceneObject::Create("popup");
  popup->SetActive(false);
  auto* trigger = button->AddComponent<EventTrigger>();
  EventTriggerEntry onClick;
  onClick.eventID = EventTriggerType::PointerClick;
  onClick.actions.push_back({popup, "SetActive", "true"});
  EventTriggerEntry onEnter;
  onEnter.eventID = EventTriggerType::PointerEnter;
  // Runs in the first frame as the pointer arrives, and does not touch the popup.
  onEnter.actions.push_back({trigger, "SetEnabled", "true"});
  trigger->triggers.push_back(onClick);
  trigger->triggers.push_back(onEnter);
  int downs = 0;
  trigger->Listeners(EventTriggerType::PointerDown).Add([&](const PointerEventData& d) {
    EXPECT_EQ((Vector2{50, 50}), d.pressPosition);
    ++downs;
  });

  Frame({Mouse({50, 50}, true)});
  EXPECT_EQ(1, downs);
  EXPECT_FALSE(popup->IsActiveSelf()) << "nothing configured for down touches the popup";
  // A release over the pressed object makes the click that shows the popup.
  Frame({Mouse({50, 50}, false)});
  EXPECT_TRUE(popup->IsActiveSelf());
  EXPECT_EQ(1, downs);
}

TEST_F(EventTriggerTest, AnUnknownActionWarnsOnceAndTheRestStillRun) {
  CaptureLogSink capture;
  SceneObject* button = Area("button", {0, 0, 100, 100});
  SceneObject* target = SceneObject::Create("target");
  auto* trigger = button->AddComponent<EventTrigger>();
  EventTriggerEntry entry;
  entry.eventID = EventTriggerType::PointerDown;
  // Placed first, so the working action behind it shows that the list is not abandoned.
  entry.actions.push_back({target, "Explode", ""});
  entry.actions.push_back({target, "SetActive", "false"});
  trigger->triggers.push_back(entry);

  // The release in between makes the second press a new one, so the unknown action is met twice.
  for (int i = 0; i < 2; ++i) {
    Frame({Mouse({50, 50}, true)});
    Frame({Mouse({50, 50}, false)});
  }
  EXPECT_FALSE(target->IsActiveSelf());
  int warnings = 0;
  for (const std::string& message : capture.Messages(LogLevel::Warning))
    if (message.find("Unknown pointer action \"Explode\"") != std::string::npos) ++warnings;
  EXPECT_EQ(1, warnings);
}

}  // namespace
}  // namespace Engine
