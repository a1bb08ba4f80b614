/*
 * Checks the slots that show a game item and the view that lets a player uncover rewards in them.
 * Starting the view gathers the offered items and the top reward, if there is one. A click on a
 * covered slot then takes one of them, shows it there and reports the running count, until the set
 * number of choices completes the view. The tests do not assume which reward a click uncovers:
 * they compare with what was reported, or sort both sides.
 */
#include "kit/ui/items/reward_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kit/text/game_config_asset.h"
#include "kit/ui/items/game_item_item_info_ui_element_extension.h"
#include "platform/text/rich_text_label.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

using Items = std::vector<Core::GameItemAsset*>;

class ItemViewTest : public UiKitFixture {
 protected:
  ItemViewTest() {
    config.SetActive();
    for (int i = 0; i < 4; ++i) {
      items[i].SetName("Item " + std::to_string(i));
      items[i].label = "Label " + std::to_string(i);
      items[i].description = "About " + std::to_string(i);
    }
  }
  // The active configuration is a member of this fixture, so it has to be withdrawn before the
  // member is destroyed.
  ~ItemViewTest() override { Core::GameConfigAsset::instance(nullptr); }

  // A slot at (x, y): an element with an icon image, a hidden placeholder and a label.
  GameItemItemInfoUiElementExtension* Slot(const char* name, float x, float y) {
    auto* object = Area(name, {x, y, 80, 80});
    // Held inactive while the parts are wired, so that activation finds every reference set.
    object->SetActive(false);
    object->AddComponent<Ui::UiElement>();
    auto* slot = object->AddComponent<GameItemItemInfoUiElementExtension>();
    auto* under = object->GetComponent<Engine::RectTransform>();
    slot->image = Area("Icon", {x, y, 80, 80}, under)->GetComponent<Engine::Image>();
    // The icon covers the whole slot and would otherwise take the clicks meant for it.
    slot->image->raycastTarget = false;
    slot->imageHidden = Engine::SceneObject::Create("Hidden", object->GetTransform());
    slot->label =
        Engine::SceneObject::Create("Label", object->GetTransform())->AddComponent<Engine::RichTextLabel>();
    slot->description = Engine::SceneObject::Create("Description", object->GetTransform())
                            ->AddComponent<Engine::RichTextLabel>();
    object->SetActive(true);
    return slot;
  }

  Core::GameConfigAsset config;
  std::array<Core::GameItemAsset, 4> items;
};

TEST_F(ItemViewTest, AnItemShowsItsLabelAndNoItemShowsThePlaceholder) {
  GameItemItemInfoUiElementExtension* slot = Slot("Slot", 0, 0);
  slot->Set(&items[1]);
  EXPECT_EQ(slot->GameItem(), &items[1]);
  EXPECT_TRUE(slot->image->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(slot->imageHidden->IsActiveSelf());
  EXPECT_EQ(slot->label->Text(), "Label 1");
  EXPECT_EQ(slot->description->Text(), "About 1");

  // Null is a valid item. It swaps the icon for the placeholder and empties both texts, so nothing
  // of the item before it stays on show.
  slot->Set(nullptr);
  EXPECT_FALSE(slot->image->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(slot->imageHidden->IsActiveSelf());
  EXPECT_EQ(slot->label->Text(), "");
  EXPECT_EQ(slot->description->Text(), "");
  EXPECT_TRUE(slot->Icon().name.empty()) << "no item, no icon";
}

TEST_F(ItemViewTest, AnAuthoredItemIsShownAtInitialization) {
  auto* object = Area("Authored", {0, 0, 80, 80});
  object->SetActive(false);
  object->AddComponent<Ui::UiElement>();
  auto* slot = object->AddComponent<GameItemUiElementExtension>();
  slot->label =
      Engine::SceneObject::Create("Label", object->GetTransform())->AddComponent<Engine::RichTextLabel>();
  // Written to the field while the object is inactive, without a call to Set, so activation alone
  // has to bring up the label.
  slot->gameItem = &items[2];
  object->SetActive(true);
  EXPECT_EQ(slot->label->Text(), "Label 2");
}

// Four slots in a row under one parent, with rewards revealed by clicks.
class RewardViewTest : public ItemViewTest {
 protected:
  RewardViewTest() {
    auto* viewObject = Engine::SceneObject::Create("Reward view", canvasRect->GetTransform());
    viewObject->AddComponent<Engine::RectTransform>();
    // The view collects its slots from the grid, so it must stay inactive until all four are in
    // there.
    viewObject->SetActive(false);
    auto* grid = Area("Grid", {0, 0, 1000, 100});
    // The grid spans the whole row and must not catch the clicks on the slots.
    grid->GetComponent<Engine::Image>()->raycastTarget = false;
    topObject = Engine::SceneObject::Create("Top", canvasRect->GetTransform());
    view = viewObject->AddComponent<RewardView>();
    view->gameAssetUiElementsParent = grid->GetTransform();
    view->topRewardObject = topObject;
    view->hiddenSprite.name = "hidden";
    view->rewardsToSelect = 3;
    view->onRewardSelected.Add([this](int count, Core::GameItemAsset* item) {
      // Filled together, so an index means the same choice in both. A choice can be null.
      counts.push_back(count);
      revealed.push_back(item);
    });
    view->onCompleted.Add([this](const Items& chosen) { completions.push_back(chosen); });
    for (int i = 0; i < 4; ++i) {
      slots[i] = Slot("Slot", 100.0f * static_cast<float>(i), 0.0f);
      // Keeps its place on screen, which ClickSlot relies on.
      slots[i]->GetTransform()->SetParent(grid->GetTransform(), true);
    }
    viewObject->SetActive(true);
  }
  // Slots are 80 wide and start 100 apart, so this hits their centres: slot 2 at (240, 40).
  void ClickSlot(int i) { Click({100.0f * static_cast<float>(i) + 40.0f, 40.0f}); }
  RewardViewParams Offer(std::initializer_list<int> indices) {
    RewardViewParams params;
    for (int i : indices) params.items.emplace_back(&items[i]);
    return params;
  }

  RewardView* view = nullptr;
  Engine::SceneObject* topObject = nullptr;
  std::array<GameItemItemInfoUiElementExtension*, 4> slots{};
  std::vector<int> counts;
  Items revealed;
  std::vector<Items> completions;
};

TEST_F(RewardViewTest, SlotsStartHiddenAndIgnoreClicksBeforeTheViewStarts) {
  EXPECT_EQ(view->gameAssetUiElements.size(), 4u);
  for (auto* slot : slots) {
    EXPECT_EQ(slot->GameItem(), nullptr);
    // Covered by the view's own sprite, whereas a slot without a view has an icon with an empty
    // name.
    EXPECT_EQ(slot->Icon().name, "hidden");
  }
  EXPECT_FALSE(topObject->IsActiveSelf());
  ClickSlot(0);
  EXPECT_TRUE(counts.empty());
}

TEST_F(RewardViewTest, ThreeChoicesCompleteOnceAndAFourthClickIsIgnored) {
  view->StartView(Offer({0, 1, 2, 3}));
  EXPECT_TRUE(view->Started());
  ClickSlot(0);
  ClickSlot(0);  // already revealed
  ClickSlot(1);
  ClickSlot(2);
  ClickSlot(3);
  // Further frames give a late completion, or a wrongly repeated one, time to show up.
  runtime.RunFrames(3, kFrame);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(view->Completed());
  EXPECT_EQ(slots[3]->GameItem(), nullptr);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], revealed) << "in the order revealed";
  std::vector<Core::GameItemAsset*> distinct = revealed;
  // Sorting brings equal items side by side, which std::unique needs to find them.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "no reward twice";
  // The clicks that counted went to slots 0, 1 and 2 in turn, so slot and choice share an index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i]->GameItem(), revealed[i]);
}

TEST_F(RewardViewTest, TheTopRewardIsShownAndCanBeRevealed) {
  view->rewardsToSelect = 2;
  view->topReward = &items[3];
  view->StartView(Offer({0}));
  EXPECT_TRUE(topObject->IsActiveSelf());
  // The top reward joins the pool after the offered items, without being part of the offer.
  EXPECT_EQ(view->availableRewards, (Items{&items[0], &items[3]}));
  ClickSlot(0);
  ClickSlot(1);
  Items shown{slots[0]->GameItem(), slots[1]->GameItem()};
  std::sort(shown.begin(), shown.end());
  Items expected{&items[0], &items[3]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
}

// One reward for three choices. The second click finds the pool empty: it counts as choice 2 and
// reports null, and its slot stays without an item.
TEST_F(RewardViewTest, ClicksBeyondTheRewardsRevealNothingButStillCount) {
  view->StartView(Offer({2}));
  ClickSlot(0);
  ClickSlot(1);
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(revealed[1], nullptr);
  EXPECT_EQ(slots[1]->GameItem(), nullptr);
  EXPECT_TRUE(completions.empty());
  // The third choice completes the view. The list handed over holds the one real reward and leaves
  // out the nulls.
  ClickSlot(2);
  runtime.RunFrames(2, kFrame);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], Items{&items[2]});
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
