/*
 * Checks how a UI element initializes, announces its lock and highlight state, keeps its
 * extensions and is reloaded frame by frame, and how a button on the same object follows the
 * element's lock. Most tests build an inactive object under the fixture's canvas, add components
 * and set fields, activate it and then step simulated frames. Activation is the point where such
 * components initialize, so anything they must see at that moment is set beforehand. Results come
 * back through the element's fields, callbacks that append to local lists, the frames and names
 * recorded by a counting extension, and captured log lines.
 */
#include "kit/ui/ui_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/canvas_helper.h"
#include "kit/ui/ui_element_feature.h"
#include "kit/ui/ui_manager.h"
#include "platform/core/time.h"
#include "ui_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

// Counts its reloads; names itself in the shared list when reloaded.
class CountingExtension : public UiElementExtension {
  ENGINE_OBJECT(CountingExtension, "Tests.CountingExtension", UiElementExtension)
 public:
  // Not owned. Extensions of several elements can share one list, which then shows the reload
  // order across elements; when null, just the frame numbers are kept.
  std::vector<std::string>* order = nullptr;
  // The frame number of each reload, so a test can compare the exact schedule and not just a
  // count.
  std::vector<std::int64_t> frames;
  void Reload() override {
    frames.push_back(Engine::Time::FrameCount());
    if (order != nullptr) order->push_back(GetSceneObject()->GetName());
  }
};

// Not added to any element here, so a lookup of this type must return null even while other
// extensions are registered.
class OtherExtension : public UiElementExtension {
  ENGINE_OBJECT(OtherExtension, "Tests.OtherExtension", UiElementExtension)
};

class UiElementTest : public UiFixture {
 protected:
  // Area returns an inactive object, so the component goes on first and activation then
  // initializes it. The element comes back ready to use; the default rectangle spans 100 to 200 on
  // both axes.
  UiElement* Element(const char* name, Engine::Rect rect = {100, 100, 100, 100}) {
    Engine::SceneObject* object = Area(name, rect);
    auto* element = object->AddComponent<UiElement>();
    object->SetActive(true);
    return element;
  }
  // Builds the log line expected when an extension registers. LogLines::Count compares whole
  // lines, so brackets and spacing must agree exactly.
  std::string Added(const char* object, const char* kind) {
    return std::string("Ui Elements Extension added. [") + object + "]-[" + kind + "]";
  }
};

TEST_F(UiElementTest, LockAndHighlightRaiseOnEverySetAndOnInitialize) {
  UiElement* element = Element("element");
  std::vector<std::string> heard;
  // Both listeners are attached after Element() has initialized the element, so the calls raised
  // by that first initialization are not in the list.
  element->onLockedChanged.Add([&](Core::PointerEventTrigger* source, bool value) {
    EXPECT_EQ(element, source);
    heard.push_back(value ? "locked" : "unlocked");
  });
  element->onHighlightChanged.Add(
      [&](Core::PointerEventTrigger*, bool value) { heard.push_back(value ? "lit" : "unlit"); });
  element->Locked(true);
  // Setting the value it already has must raise again, which gives the second "locked" entry.
  element->Locked(true);
  element->Highlighted(false);
  element->OnHighlightChanged();
  // Initializing again announces the current state, lock before highlight, and so adds the last
  // two entries.
  element->Initialize();
  EXPECT_EQ((std::vector<std::string>{"locked", "locked", "unlit", "unlit", "locked", "unlit"}), heard);
  EXPECT_TRUE(element->Locked());
}

TEST_F(UiElementTest, InitializeFindsTheCanvasGroupAndRectangles) {
  UiElement* element = Element("element");
  EXPECT_TRUE(element->Initialized());
  EXPECT_EQ(canvasRect->GetSceneObject()->GetComponent<Engine::Canvas>(), element->canvas.Get());
  EXPECT_EQ(element->GetComponent<Engine::CanvasGroup>(), element->canvasGroup.Get());
  EXPECT_NE(nullptr, element->canvasGroup.Get()) << "the group is added when missing";
  EXPECT_EQ(element->GetComponent<Engine::RectTransform>(), element->rt.Get());
  EXPECT_EQ(canvasRect, element->parentRt.Get());
  EXPECT_NE(nullptr, UiManager::Instance());
}

TEST_F(UiElementTest, TheHelperIsTheOneOfTheNearestCanvasAddedOnceAndKept) {
  Engine::SceneObject* root = canvasRect->GetSceneObject();
  Engine::SceneObject* panel = Area("panel", {0, 0, 500, 500});
  // A sibling of the panel under the root canvas, holding a canvas of its own, so elements below
  // it must stop their search here and not go on to the root.
  Engine::SceneObject* inner = Area("inner canvas", {500, 0, 500, 500});
  inner->AddComponent<Engine::Canvas>();
  auto* authored = inner->AddComponent<CanvasHelper>();
  panel->SetActive(true);
  inner->SetActive(true);
  struct Case {
    const char* where;
    Engine::SceneObject* parent;
    Engine::SceneObject* canvasObject;
  };
  // Three of the four cases resolve to the root canvas. The panel case has to climb past an object
  // without a canvas, and the last one comes back after the nested canvas was used, so a helper
  // added twice would show up in the count below.
  const Case cases[] = {{"on the root canvas", nullptr, root},
                        {"below a plain panel", panel, root},
                        {"on a nested canvas", inner, inner},
                        {"again on the root canvas", nullptr, root}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Engine::SceneObject* object = Area("element", {100, 100, 50, 50}, c.parent);
    auto* element = object->AddComponent<UiElement>();
    object->SetActive(true);
    // Asserted because the next checks go through this pointer.
    ASSERT_NE(nullptr, element->canvasHelper.Get());
    EXPECT_EQ(c.canvasObject, element->canvasHelper->GetSceneObject());
    EXPECT_EQ(c.canvasObject->GetComponent<CanvasHelper>(), element->canvasHelper.Get());
  }
  std::vector<CanvasHelper*> helpers;
  root->GetComponents(helpers);
  EXPECT_EQ(1u, helpers.size()) << "every element of a canvas shares its one helper";
  EXPECT_EQ(authored, inner->GetComponent<CanvasHelper>()) << "an authored helper is used, not replaced";
}

TEST_F(UiElementTest, AnElementOnNoCanvasInitializesWithoutCanvasOrHelper) {
  // Created active and without a parent, so the element initializes as soon as it is added and no
  // SetActive call is needed.
  auto* object = Engine::SceneObject::Create("loose");
  object->AddComponent<Engine::RectTransform>();
  auto* element = object->AddComponent<UiElement>();
  EXPECT_TRUE(element->Initialized());
  EXPECT_EQ(nullptr, element->canvas.Get());
  EXPECT_EQ(nullptr, element->canvasHelper.Get());
  EXPECT_NE(nullptr, element->canvasGroup.Get());
}

TEST_F(UiElementTest, AnExtensionCreatedFirstInitializesItsElementAndRegistersOnce) {
  Engine::SceneObject* object = Area("early", {100, 100, 100, 100});
  // No UiElement is added by the test: the extension is the first component that needs one.
  auto* extension = object->AddComponent<CountingExtension>();
  object->SetActive(true);
  UiElement* element = object->GetComponent<UiElement>();
  ASSERT_NE(nullptr, element) << "the extension added the element it needed";
  EXPECT_TRUE(element->Initialized());
  ASSERT_EQ(1u, element->extensions.size());
  EXPECT_EQ(extension, element->extensions[0].Get());
  EXPECT_EQ(1, log.Count(Added("early", "CountingExtension")));

  // A repeated initialization must find the extension in the list, log that fact and leave a
  // single entry.
  extension->Initialize(true);
  EXPECT_EQ(1u, element->extensions.size());
  EXPECT_EQ(1, log.Count("Ui Element Extension already added. [early]-[CountingExtension]"));
}

TEST_F(UiElementTest, GetExtensionTakesTheFirstRegisteredOfAKind) {
  Engine::SceneObject* object = Area("element", {100, 100, 100, 100});
  object->AddComponent<UiElement>();
  auto* first = object->AddComponent<CountingExtension>();
  auto* second = object->AddComponent<CountingExtension>();
  object->SetActive(true);
  UiElement* element = object->GetComponent<UiElement>();
  EXPECT_EQ(first, element->GetExtension<CountingExtension>());
  // Asking for the base type matches derived extensions too, so the one registered first is
  // returned.
  EXPECT_EQ(first, element->GetExtension<UiElementExtension>());
  EXPECT_EQ(nullptr, element->GetExtension<OtherExtension>());
  // Removal takes out this one instance; the lookup then moves on to the next of the same type.
  element->RemoveExtension(first);
  EXPECT_EQ(second, element->GetExtension<CountingExtension>());
}

TEST_F(UiElementTest, TheManagerReloadsEachElementByItsRefreshRate) {
  struct Case {
    int rate;
    std::vector<std::int64_t> frames;
  };
  // An element reloads on frames whose number is divisible by its rate: within nine frames, rate 3
  // gives 3, 6 and 9, and rate 4 gives 4 and 8. Zero and negative rates behave like 1.
  const std::vector<Case> cases{{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                {3, {3, 6, 9}},
                                {4, {4, 8}},
                                {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                {-2, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  // Every element joins before frame 1; frames 1 to 9 run.
  std::vector<CountingExtension*> extensions;
  for (const Case& c : cases) {
    Engine::SceneObject* object = Area("element", {100, 100, 100, 100});
    object->AddComponent<UiElement>()->refreshRate = c.rate;
    extensions.push_back(object->AddComponent<CountingExtension>());
    object->SetActive(true);
  }
  for (int i = 0; i < 9; ++i) Frame();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].frames, extensions[i]->frames) << "rate " << cases[i].rate;
}

TEST_F(UiElementTest, ADisabledElementIsNotReloadedAndRejoinsAtTheEnd) {
  std::vector<std::string> order;
  std::vector<UiElement*> elements;
  for (const char* name : {"a", "b", "c"}) {
    Engine::SceneObject* object = Area(name, {100, 100, 100, 100});
    elements.push_back(object->AddComponent<UiElement>());
    object->AddComponent<CountingExtension>()->order = &order;
    object->SetActive(true);
  }
  Frame();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), order);
  // Cleared between frames so that each expected list describes one frame.
  order.clear();
  elements[0]->SetEnabled(false);
  Frame();
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), order);
  order.clear();
  int initialized = 0;
  // Initialize raises onLockedChanged, so this listener serves as a counter of initializations. It
  // is attached while the element is disabled and therefore sees just the one caused by enabling.
  elements[0]->onLockedChanged.Add([&](Core::PointerEventTrigger*, bool) { ++initialized; });
  elements[0]->SetEnabled(true);
  EXPECT_EQ(1, initialized) << "enabling initializes again";
  Frame();
  // Disabling took "a" out of the reload order and enabling put it back behind "c", so its old
  // first place is not restored.
  EXPECT_EQ((std::vector<std::string>{"b", "c", "a"}), order);
}

TEST_F(UiElementTest, AReloadThatDisablesALaterElementSkipsIt) {
  std::vector<std::string> order;
  std::vector<UiElement*> elements;
  for (const char* name : {"a", "b"}) {
    Engine::SceneObject* object = Area(name, {100, 100, 100, 100});
    elements.push_back(object->AddComponent<UiElement>());
    object->AddComponent<CountingExtension>()->order = &order;
    object->SetActive(true);
  }
  // Runs while the manager is in the middle of the frame's reloads: "a" comes first and switches
  // off "b", which must then be skipped in that same frame and not just from the next one.
  elements[0]->onReload.Add([&] { elements[1]->SetEnabled(false); });
  Frame();
  EXPECT_EQ((std::vector<std::string>{"a"}), order);
}

TEST_F(UiElementTest, AButtonShowsItsLockedObjectsExactlyWhileLocked) {
  Engine::SceneObject* object = Area("button", {100, 100, 100, 100});
  auto* element = object->AddComponent<UiElement>();
  // Written to the field and not through Locked(true), so no change is raised and the button has
  // to read the state when it is enabled.
  element->locked = true;
  auto* padlock = Engine::SceneObject::Create("padlock", object->GetTransform());
  auto* button = object->AddComponent<Button>();
  button->lockedObjects.emplace_back(padlock);
  object->SetActive(true);
  EXPECT_TRUE(padlock->IsActiveSelf()) << "shown at enable, before any lock change";
  element->Locked(false);
  EXPECT_FALSE(padlock->IsActiveSelf());
  button->SetEnabled(false);
  element->Locked(true);
  EXPECT_FALSE(padlock->IsActiveSelf()) << "a disabled button stops following";
  // Enabling reads the lock again, which makes up for the change missed while the button was
  // disabled.
  button->SetEnabled(true);
  EXPECT_TRUE(padlock->IsActiveSelf());
  // Pointer input still reaches a locked element.
  int clicks = 0;
  element->onClick.Add([&](Core::PointerEventTrigger*, const Engine::PointerEventData&) { ++clicks; });
  // A press and a release at one point inside the button's square make one click; the element is
  // still locked from the call above.
  Frame({Touch(0, {150, 150})});
  Frame({Touch(0, {150, 150}, false)});
  EXPECT_EQ(1, clicks);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
