/*
 * Clicks at fixed points of the canvas and checks which of two panels is active afterwards. The
 * fixture builds the view while its object is inactive and activates it once both tabs are filled
 * in, so enabling sees the complete list.
 */
#include <gtest/gtest.h>

#include "kit/ui/tabs/tab_view_ui_element_extension.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

// Two tabs, each with a button along the top and a panel below; a stray button in no tab.
class TabViewTest : public UiKitFixture {
 protected:
  TabViewTest() {
    auto* viewObject = Area("View", {0, 0, 10, 10});
    viewObject->SetActive(false);
    viewObject->AddComponent<Ui::UiElement>();
    view = viewObject->AddComponent<TabViewUiElementExtension>();
    for (int i = 0; i < 2; ++i) {
      Tab tab;
      panels[i] = Area(i == 0 ? "Panel A" : "Panel B", {0, 100, 400, 300});
      tab.tab = panels[i]->GetComponent<Engine::RectTransform>();
      // Button A covers x from 500 to 590 and button B from 600 to 690, so clicks at 550 and 650
      // hit one each.
      tab.buttons.emplace_back(Element(i == 0 ? "Button A" : "Button B", {100.0f * i + 500, 450, 90, 40}));
      view->tabs.push_back(tab);
    }
    panels[0]->SetActive(false);
    panels[1]->SetActive(false);
    Element("Stray", {800, 450, 90, 40});
    viewObject->SetActive(true);
  }
  bool Open(int i) const { return panels[i]->IsActiveSelf(); }

  TabViewUiElementExtension* view = nullptr;
  Engine::SceneObject* panels[2] = {};
};

TEST_F(TabViewTest, AClickOpensItsPanelAndClosesTheOthers) {
  Click({550, 470});
  EXPECT_TRUE(Open(0));
  EXPECT_FALSE(Open(1));
  Click({650, 470});
  EXPECT_FALSE(Open(0));
  EXPECT_TRUE(Open(1));
  Click({850, 470});
  EXPECT_TRUE(Open(1)) << "a button of no tab changes nothing";
}

TEST_F(TabViewTest, TheOpenTabsButtonClosesItOnlyWhenAskedTo) {
  Click({550, 470});
  Click({550, 470});
  EXPECT_TRUE(Open(0)) << "kept open";
  // Set on a live view without re-enabling it, so the flag has to be read at the time of the
  // click.
  view->closeActiveOnClick = true;
  Click({550, 470});
  EXPECT_FALSE(Open(0));
  EXPECT_FALSE(Open(1));
}

TEST_F(TabViewTest, ADisabledViewIgnoresClicks) {
  // Disables the component alone; its object and the buttons stay active.
  view->SetEnabled(false);
  Click({550, 470});
  EXPECT_FALSE(Open(0));
  view->SetEnabled(true);
  // A second subscription would open the panel and close it again in one click.
  view->closeActiveOnClick = true;
  Click({550, 470});
  EXPECT_TRUE(Open(0)) << "re-enabled, it listens once more, and only once";
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
