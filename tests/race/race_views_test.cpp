// The race views on hand-made screens: the completed view's timed reveal and row colours, the play
// view's speed and air time, the fail view's delayed button, and their texts in both languages of
// the game's localization table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/core/pool/pool.h"
#include "kit/text/game_config_asset.h"
#include "kit/text/localization_asset.h"
#include "kit/ui/ui_element.h"
#include "platform/assets/text_asset.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/image.h"
#include "race/completed_view.h"
#include "race/fail_view.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "race/play_view.h"
#include "race/ranking_ui_item.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/entity_level_data.h"
#include "shell/game_data.h"
#include "support/text_file.h"

namespace Mossbank::Galeway {
namespace {

using Engine::RichTextLabel;
using Engine::SceneObject;
using Tellwick::Kit::Core::GameConfigAsset;
using Tellwick::Kit::Core::Language;

constexpr Engine::Color kPlayer{1.0f, 0.5f, 0.0f, 1.0f};
constexpr Engine::Color kDefault{1.0f, 1.0f, 1.0f, 0.9f};

// The game's own table, read the way the kit imports delimited text.
class GameTexts {
 public:
  // The order matters: the text is loaded, the table is parsed from it, and the config gets the
  // table before it becomes active. The config keeps a pointer to the table, so this object has to
  // live for as long as texts are looked up.
  explicit GameTexts(Language language) {
    _file.SetText(
        GalewayTesting::ReadText(std::string(GALEWAY_SOURCE_DIR) + "/assets/text/localization.csv"));
    _table.ReadFromCsvFile(&_file);
    _config.localizationTableAssets = {&_table};
    _config.language = language;
    _config.SetActive();
  }
  // Runs before the members are destroyed, so the active config is cleared while it still exists
  // and no later lookup can reach a dead one.
  ~GameTexts() { GameConfigAsset::instance(nullptr); }
  const Tellwick::Kit::Core::LocalizationAsset& Table() const { return _table; }

 private:
  Engine::TextAsset _file;
  Tellwick::Kit::Core::LocalizationAsset _table;
  GameConfigAsset _config;
};

class RaceViewsTest : public ::testing::Test {
 protected:
  RaceViewsTest() {
    game = GameData::Create();
    GameData::instance = game;
    game->levelData = std::make_shared<LevelData>();
    data = game->levelData.get();
  }
  // The body runs while the runtime member is still alive, so the hub reference is dropped before
  // the scene goes away.
  ~RaceViewsTest() override { GameData::instance = nullptr; }

  // count entries named "Racer i" with 10 * (count - i) points; the player's entry at playerIndex.
  void Standings(int count, int playerIndex) {
    // Standings(3, 1) gives "Racer 0" with 30 points, "You" with 20 and "Racer 2" with 10, so the
    // list is already in falling order of points.
    for (int i = 0; i < count; ++i) {
      // There is no racer behind these entries; the completed view is tested on names and points
      // alone.
      auto entry = std::make_shared<EntityLevelData>(nullptr);
      entry->entityName = i == playerIndex ? "You" : "Racer " + std::to_string(i);
      entry->points = 10 * (count - i);
      data->entityLevelDatas.push_back(entry);
      // The very same entry is shared, not a copy, so the player's row can be recognised by
      // identity.
      if (i == playerIndex) data->playerEntityData = entry;
    }
  }

  static RichTextLabel* Label(const std::string& name, SceneObject* parent) {
    return SceneObject::Create(name, parent->GetTransform())->AddComponent<RichTextLabel>();
  }

  // A completed view with its pool of rows and its continue button, inactive until shown.
  CompletedView* MakeCompletedView() {
    SceneObject* rowTemplate = SceneObject::Create("Row Template");
    // The template itself stays inactive, so it never counts as a shown row; the pool makes the
    // rows from it.
    rowTemplate->SetActive(false);
    auto* item = rowTemplate->AddComponent<RankingUiItem>();
    item->bgImage = rowTemplate->AddComponent<Engine::Image>();
    item->rankingText = Label("Rank", rowTemplate);
    item->nameText = Label("Name", rowTemplate);
    item->pointsText = Label("Points", rowTemplate);
    SceneObject* poolObject = SceneObject::Create("Row Pool");
    auto* pool = poolObject->AddComponent<Tellwick::Kit::Core::Pool>();
    pool->template_ = rowTemplate;

    SceneObject* viewObject = SceneObject::Create("Completed View");
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<CompletedView>();
    view->rankUiItemPool = pool;
    view->rankUiItemParent =
        Engine::RectTransform::Of(*SceneObject::Create("Rows", viewObject->GetTransform()));
    view->continueButton = SceneObject::Create("WinNextButton", viewObject->GetTransform())
                               ->AddComponent<Tellwick::Kit::Ui::UiElement>();
    view->playerColor = kPlayer;
    view->defaultColor = kDefault;
    return view;
  }

  // Counts rows that are active together with their parents, so a row under a hidden view does not
  // count, and empty references are skipped.
  int ShownRows(const CompletedView& view) const {
    int shown = 0;
    for (const auto& row : view.rankUiItems)
      if (row && row->GetSceneObject()->IsActiveInHierarchy()) ++shown;
    return shown;
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  GameData* game = nullptr;
  LevelData* data = nullptr;
};

TEST_F(RaceViewsTest, SixRowsAppearATenthOfASecondApartAndTheButtonSixTenthsAfterTheLast) {
  Standings(6, 2);
  CompletedView* view = MakeCompletedView();
  SceneObject* button = view->continueButton->GetSceneObject();
  view->GetSceneObject()->SetActive(true);

  // Far shorter than the gap of 0.1 s, so a time is known to within one step.
  constexpr float kStep = 0.005f;
  std::vector<float> rowTimes;
  float buttonTime = -1.0f;
  float t = 0.0f;
  // Rows that are already visible right after activation are entered with time zero, before any
  // frame has run.
  rowTimes.resize(static_cast<std::size_t>(ShownRows(*view)), t);
  // Five gaps of 0.1 s and the final 0.6 s come to about 1.1 s, so the two-second limit is reached
  // only when the button fails to appear. Rows that show up in the same frame get the same time
  // and then fail the spacing check.
  while (t < 2.0f && buttonTime < 0.0f) {
    runtime.RunFrame(kStep);
    t += kStep;
    while (static_cast<int>(rowTimes.size()) < ShownRows(*view)) rowTimes.push_back(t);
    if (button->IsActiveSelf()) buttonTime = t;
  }
  ASSERT_EQ(6u, rowTimes.size());
  // Both times are rounded up to a step, so a gap may be off by one; one and a half steps, 7.5 ms,
  // leave room for that.
  for (std::size_t i = 1; i < rowTimes.size(); ++i)
    EXPECT_NEAR(0.1f, rowTimes[i] - rowTimes[i - 1], kStep * 1.5f) << "row " << i;
  ASSERT_GT(buttonTime, 0.0f) << "the continue button never appeared";
  // Each of the two waits after the last row may end up to a frame late.
  EXPECT_NEAR(0.6f, buttonTime - rowTimes.back(), kStep * 2.5f);
}

TEST_F(RaceViewsTest, OnlyThePlayersRowHasThePlayerColourWhereverItStands) {
  // First, middle and last place, so a colour tied to a fixed row would be noticed.
  for (int playerIndex : {0, 3, 5}) {
    SCOPED_TRACE(testing::Message() << "player at " << playerIndex);
    // The cases share one level data; without clearing it the second case would list twelve
    // racers.
    data->entityLevelDatas.clear();
    Standings(6, playerIndex);
    CompletedView* view = MakeCompletedView();
    view->GetSceneObject()->SetActive(true);
    runtime.RunFrames(60);
    ASSERT_EQ(6u, view->rankUiItems.size());
    for (int i = 0; i < 6; ++i) {
      const Engine::Color colour = view->rankUiItems[i]->bgImage->GetColor();
      EXPECT_EQ(i == playerIndex ? kPlayer : kDefault, colour) << "row " << i;
    }
    runtime.Destroy(view->GetSceneObject());
    // A frame of zero length lets the destruction finish before the next case builds its view,
    // without moving any timers on.
    runtime.RunFrame(0.0f);
  }
}

TEST_F(RaceViewsTest, RowsReadPlaceNameAndPointsInStandingsOrderAndAreGoneWhenTheViewHides) {
  Standings(3, 1);
  // Raised from 30 to 120, which keeps the order and gives the points text three digits to show.
  data->entityLevelDatas[0]->points = 120;
  CompletedView* view = MakeCompletedView();
  view->GetSceneObject()->SetActive(true);
  runtime.RunFrames(60);
  ASSERT_EQ(3u, view->rankUiItems.size());
  const char* names[] = {"Racer 0", "You", "Racer 2"};
  for (int i = 0; i < 3; ++i) {
    const RankingUiItem& row = *view->rankUiItems[i];
    EXPECT_EQ("#" + std::to_string(i + 1), row.rankingText->Text());
    EXPECT_EQ(names[i], row.nameText->Text());
    EXPECT_EQ(row.GetTransform()->GetParent(), view->rankUiItemParent->GetSceneObject()->GetTransform());
    // The sibling index sets the order under the parent, so it has to match the standings even if
    // pooled rows come back in another order.
    EXPECT_EQ(i, row.GetTransform()->GetSiblingIndex());
  }
  EXPECT_EQ("120 <b>RP</b>", view->rankUiItems[0]->pointsText->Text());

  // The objects are noted before hiding, because hiding empties the view's own list and the rows
  // could not be found through it afterwards.
  std::vector<SceneObject*> rows;
  for (const auto& row : view->rankUiItems) rows.push_back(row->GetSceneObject());
  view->GetSceneObject()->SetActive(false);
  EXPECT_TRUE(view->rankUiItems.empty());
  for (SceneObject* row : rows) EXPECT_FALSE(row->IsActiveSelf());
}

TEST_F(RaceViewsTest, TheContinueButtonsAskForTheNextLevelOncePerLevel) {
  int requests = 0;
  game->onRequestNextLevel.Add([&requests] { ++requests; });
  Standings(2, 0);
  CompletedView* view = MakeCompletedView();
  view->GetSceneObject()->SetActive(true);
  Engine::PointerEventData click;
  view->continueButton->onClick.Raise(view->continueButton.Get(), click);
  // The level manager listens to the same button; a second tap must not load twice either.
  view->OnContinueButtonClicked(view->continueButton.Get(), click);
  // The third request for the same level, after the raised click and the direct call; the count
  // has to stay at one.
  game->levelData->RequestNextLevel();
  EXPECT_EQ(1, requests);

  // The once-only rule is kept by the level data, so a new object is enough to let the next
  // request through.
  game->levelData = std::make_shared<LevelData>();
  game->levelData->RequestNextLevel();
  EXPECT_EQ(2, requests) << "a new level asks again";
}

// A play view over a player racer whose controller reports the given speed and air time.
class PlayViewTest : public RaceViewsTest {
 protected:
  // The speed reaches the view through the player's entry, its entity and the entity's cc, so all
  // three are linked before the view is first shown.
  PlayViewTest() {
    SceneObject* racer = SceneObject::Create("Player");
    auto* entity = racer->AddComponent<Entity>();
    controller = racer->AddComponent<CharacterMotorController>();
    entity->cc = controller;
    auto entry = std::make_shared<EntityLevelData>(entity);
    data->entityLevelDatas.push_back(entry);
    data->playerEntityData = entry;

    SceneObject* viewObject = SceneObject::Create("Play View");
    viewObject->SetActive(false);
    view = viewObject->AddComponent<PlayView>();
    view->speedText = Label("Speed", viewObject);
    SceneObject* air = SceneObject::Create("Air Time", viewObject->GetTransform());
    view->airTimeElement = Engine::RectTransform::Of(*air);
    view->airTimeText = Label("Value", air);
  }

  void Show() { view->GetSceneObject()->SetActive(true); }

  CharacterMotorController* controller = nullptr;
  PlayView* view = nullptr;
};

TEST_F(PlayViewTest, SpeedIsSmoothedTowardTheControllersAndAZeroDeltaFrameKeepsItsText) {
  Show();
  controller->magnitude = 30.0f;
  runtime.RunFrame(0.1f);
  // A fifth of the way from 0 to 30 in a frame of 0.1 s.
  EXPECT_FLOAT_EQ(6.0f, view->lastMag);
  EXPECT_EQ("6m/s", view->speedText->Text());
  // Ten seconds of smoothing bring the value so close to 30 that the rounded text reads 30,
  // although it may never be exactly that.
  runtime.RunFrames(600);
  EXPECT_EQ("30m/s", view->speedText->Text());

  // The target drops to zero, but a frame of no length must not move the smoothed value, so the
  // text stays as well.
  controller->magnitude = 0.0f;
  runtime.RunFrame(0.0f);
  EXPECT_EQ("30m/s", view->speedText->Text());
  EXPECT_NEAR(30.0f, view->lastMag, 0.001f);
}

TEST_F(PlayViewTest, InTheAirTheAirTimeShowsWithTwoDecimals) {
  Show();
  // Without a motor reporting stable ground the racer counts as airborne.
  struct Case {
    float airTime;
    const char* text;
  };
  // The text is rounded to two decimals, so 2.999 reads "3.00s", and an air time of zero is still
  // shown. One frame per case is enough, as this value is not smoothed like the speed.
  for (const Case& c :
       {Case{1.25f, "1.25s"}, Case{0.0f, "0.00s"}, Case{2.999f, "3.00s"}, Case{12.5f, "12.50s"}}) {
    controller->airTime = c.airTime;
    runtime.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(view->airTimeElement->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(c.text, view->airTimeText->Text()) << c.airTime;
  }
}

TEST_F(RaceViewsTest, TheFailViewsButtonStaysInactiveForItsDelay) {
  struct Case {
    float delay;
  };
  // Two different delays show that the view follows its field and not a built-in time.
  for (const Case& c : {Case{2.0f}, Case{0.5f}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay);
    SceneObject* viewObject = SceneObject::Create("Fail View");
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<FailView>();
    view->delay = c.delay;
    view->continueButton = SceneObject::Create("FailNextButton", viewObject->GetTransform())
                               ->AddComponent<Tellwick::Kit::Ui::UiElement>();
    SceneObject* button = view->continueButton->GetSceneObject();
    viewObject->SetActive(true);
    float shownAt = -1.0f;
    // At most 4 s, twice the longest delay. If the button never appears, shownAt stays at -1 and
    // the final comparison fails.
    for (int frame = 1; frame <= 400 && shownAt < 0.0f; ++frame) {
      // Allows the button to come about one frame early. With a delay of 0.5 it must still be
      // hidden up to frame 48, as 0.48 lies below 0.489.
      EXPECT_FALSE(button->IsActiveInHierarchy() && frame * 0.01f < c.delay - 0.011f);
      runtime.RunFrame(0.01f);
      if (button->IsActiveSelf()) shownAt = frame * 0.01f;
    }
    EXPECT_NEAR(c.delay, shownAt, 0.015f);
    // Shown again, the button hides again for the whole delay.
    viewObject->SetActive(false);
    viewObject->SetActive(true);
    // No frame has run since the view was shown again, so the button has to be hidden by the
    // activation itself.
    EXPECT_FALSE(button->IsActiveSelf());
    runtime.Destroy(viewObject);
    runtime.RunFrame(0.0f);
  }
}

TEST(GameTextsTable, EveryPhraseHasItsEnglishAndGermanText) {
  Engine::Runtime runtime;
  GameTexts texts(Language::English);
  // Stops here when nothing was read, since the loop below would pass on an empty table without
  // checking a phrase.
  ASSERT_FALSE(texts.Table().items.empty());
  for (const auto& item : texts.Table().items) {
    EXPECT_FALSE(item.English.empty()) << item.key;
    EXPECT_FALSE(item.German.empty()) << item.key;
  }
}

TEST_F(PlayViewTest, TheViewsTextsComeFromTheTableInEitherLanguage) {
  struct Case {
    Language language;
    const char* speed;
    const char* air;
    const char* first;
    const char* fourth;
    const char* points;
  };
  for (const Case& c : {Case{Language::English, "20m/s", "1.50s", "1st", "4th", "120 <b>RP</b>"},
                        Case{Language::German, "20 m/s", "1.50 s", "1.", "4.", "120 <b>RP</b>"}}) {
    SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(c.language));
    // Lives for one pass of the loop, so its config is cleared before the next language is made
    // active.
    GameTexts texts(c.language);
    // Already equal to the controller's speed, so smoothing has nothing to change and the text
    // reads 20 after a single frame.
    view->lastMag = 20.0f;
    controller->magnitude = 20.0f;
    controller->airTime = 1.5f;
    // The view is still active from the previous language in the second pass; hiding it first
    // makes Show a real activation.
    view->GetSceneObject()->SetActive(false);
    Show();
    runtime.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(c.speed, view->speedText->Text());
    EXPECT_EQ(c.air, view->airTimeText->Text());
    EXPECT_EQ(c.first, LevelManger::GetRankingText(1));
    // Ranks 1 and 4 differ in their English endings, while German writes a plain point after both.
    EXPECT_EQ(c.fourth, LevelManger::GetRankingText(4));

    SceneObject* rowObject = SceneObject::Create("Row");
    auto* row = rowObject->AddComponent<RankingUiItem>();
    row->pointsText = Label("Points", rowObject);
    // Only the points label is bound on this row. The points arrive as a float and must still read
    // without decimals.
    row->SetValues(1, "You", 120.0f);
    EXPECT_EQ(c.points, row->pointsText->Text());
  }
}

}  // namespace
}  // namespace Mossbank::Galeway
