// The authored screens in the game as it runs headless: the loading bar during a real level load,
// the views following the race, the fail view after a loss, every text inside its rectangle in
// both languages and at two screen shapes, and pictures of the views against committed ones.
// After a change to the screens on purpose, GALEWAY_UPDATE_GOLDEN_PICTURES=1 rewrites the pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless_game.h"
#include "kit/text/game_config_asset.h"
#include "kit/ui/progress/simple_fill_progress_bar.h"
#include "kit/ui/ui_element.h"
#include "platform/app/application.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_file.h"
#include "platform/render/render_view.h"
#include "platform/text/rich_text_label.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_screen.h"
#include "race/completed_view.h"
#include "race/level_failed_state.h"
#include "race/level_manger.h"
#include "race/loading_progress.h"
#include "race/play_view.h"
#include "race/random_name_generator.h"
#include "race/view_text.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "shell/game_manager.h"
#include "support/golden_picture.h"

namespace Mossbank::Galeway {
namespace {

using Engine::SceneObject;
using Tellwick::Kit::Core::GameConfigAsset;
using Tellwick::Kit::Core::Language;

// Plays the game through a headless launch and checks what the player would see. GameScreens owns
// the running game: Start builds it, UntilStartView steps it until the level waits at its start
// view, and from there the tests race it, force a loss or fill the texts by hand. The helper
// functions walk the object tree to show screens and gather labels. ViewPictures adds an offscreen
// renderer on top and compares frames with stored images. Frame loops that wait on the game are
// bounded by this limit, two minutes at 60 frames per second, so a stuck game fails instead of
// hanging.
constexpr int kEnoughFrames = 60 * 120;

// A launch of the game with the bot playing, the texts in the authored language.
class GameScreens : public ::testing::Test {
 protected:
  // Runs before any Start, so the game is built with the language already settled and the
  // machine's own setting plays no part.
  GameScreens() { Engine::Application::SetLanguage(""); }

  void Start(float width = 540.0f, float height = 960.0f) {
    // Assigning alone would build the new game while the old one still lives, because make_unique
    // runs before the old pointer is released. It matters for tests that call Start more than
    // once.
    game.reset();  // one runtime at a time
    game = std::make_unique<GalewaySupport::HeadlessGame>(7, "galeway_screens_test");
    // The size is set once the game exists but before its first frame, so no frame is run at
    // another screen shape.
    Engine::UiScreen::Get().SetSize({width, height});
  }
  // Runs frames until the level is set up and shows its start view.
  LevelManger* UntilStartView() {
    for (int i = 0; i < kEnoughFrames; ++i) {
      // The manager is enabled from its creation to its first frame too; the hidden loading view
      // tells the set-up is done.
      LevelManger* manager = LevelManger::Instance();
      GameManager* shell = GameManager::Instance();
      // The order of the tests matters: shell is checked before its loading view is read. When the
      // level is already set up, the manager is returned without running another frame.
      if (manager && manager->IsEnabled() && shell && !shell->loadingView->IsActiveSelf() && game->Level())
        return manager;
      game->Frame();
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and callers must still check for null.
    ADD_FAILURE() << "the level never got ready";
    return nullptr;
  }
  // The bootstrap's screens and the level's canvas, shown or not.
  static std::vector<SceneObject*> Screens(LevelManger& manager) {
    // The canvas is reached as the parent of the start view, so the views beside it come along,
    // including those that are inactive now.
    std::vector<SceneObject*> screens{manager.startView->GetTransform()->GetParent()->GetSceneObject()};
    if (GameManager* shell = GameManager::Instance())
      screens.insert(screens.end(), {shell->loadingView.Get(), shell->splashScreen.Get()});
    return screens;
  }
  // An empty reference counts as not shown, and so does an object that is active itself but sits
  // below an inactive parent.
  static bool Shown(const Engine::Ref<SceneObject>& object) {
    return object && object->IsActiveInHierarchy();
  }
  template <class T>
  static bool Shown(const Engine::Ref<T>& component) {
    return component && component->GetSceneObject()->IsActiveInHierarchy();
  }

  std::unique_ptr<GalewaySupport::HeadlessGame> game;
};

TEST_F(GameScreens, TheLoadingBarFollowsTheLevelsLoadAndSetUp) {
  Start();
  // The shell is looked up only after one frame has run.
  game->Frame();
  ASSERT_NE(nullptr, GameManager::Instance());
  SceneObject* view = GameManager::Instance()->loadingView.Get();
  ASSERT_NE(nullptr, view);
  auto* progress = view->GetComponent<LoadingProgress>();
  ASSERT_NE(nullptr, progress);
  std::vector<float> values;
  bool seen = false;
  // Ends on the first frame where the view has been seen and is hidden again. Running out of
  // frames ends it too, and the two assertions after the loop tell which part was missing.
  for (int i = 0; i < kEnoughFrames && !(seen && !view->IsActiveInHierarchy()); ++i) {
    game->Frame();
    // Skips the frames before the view appears and the one that hides it, so the last stored value
    // is from the last frame in which the bar was visible.
    if (!view->IsActiveInHierarchy()) continue;
    seen = true;
    values.push_back(progress->Value());
    EXPECT_FLOAT_EQ(progress->Value(), progress->bar->Progress()) << "the bar shows the value";
  }
  // Must be fatal: without a sample, front() and back() below would read an empty vector.
  ASSERT_TRUE(seen) << "the loading view never showed";
  ASSERT_FALSE(view->IsActiveInHierarchy()) << "the loading view never hid";
  EXPECT_LE(values.front(), LoadingProgress::kLoadShare);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar went back";
  std::vector<float> distinct = values;
  // unique drops only neighbouring repeats, which is enough for values that never fall: 0, 0, 0.2,
  // 0.2, 0.5 leaves three.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 4u) << "the bar moved in steps of the load and of the track's sections";
  // Both bounds are strict, so a bar that jumps from the end of the load straight to the end of
  // the track does not pass.
  const bool between = std::any_of(values.begin(), values.end(), [](float v) {
    return v > LoadingProgress::kLoadShare && v < LoadingProgress::kLoadShare + LoadingProgress::kTrackShare;
  });
  EXPECT_TRUE(between) << "no value while the track was being built";
  EXPECT_GE(values.back(), LoadingProgress::kLoadShare + LoadingProgress::kTrackShare - 1e-4f);
}

TEST_F(GameScreens, TheViewsFollowTheRaceFromStartToWin) {
  Start();
  LevelManger* manager = UntilStartView();
  ASSERT_NE(nullptr, manager);
  EXPECT_TRUE(Shown(manager->startView));
  EXPECT_FALSE(Shown(manager->playView));
  EXPECT_EQ("Level 1", manager->levelNumberText->Text());

  ASSERT_TRUE(game->RaceFor(0.5f));
  auto* play = manager->playView->GetComponent<PlayView>();
  const Engine::KinematicCharacterMotor* motor = game->Level()->playerEntity()->cc->Motor.Get();
  int grounded = 0, airborne = 0, disagreeing = 0;
  while (game->Racing() && game->frames < kEnoughFrames) {
    // The view reads the ground during the frame; the frames where the racer takes off or lands
    // may differ from what is seen after it.
    const bool wasGrounded = motor->GroundingStatus().isStableOnGround;
    game->Frame();
    // The race can end inside the frame just run, and the play view need not be showing then, so
    // the checks below are left out for that frame.
    if (!game->Racing()) break;
    SCOPED_TRACE("frame " + std::to_string(game->frames));
    ASSERT_TRUE(Shown(manager->playView));
    ASSERT_FALSE(Shown(manager->startView));
    EXPECT_EQ(LevelManger::GetRankingText(manager->PlayerRank()), manager->rankText->Text());
    // Progress is clamped before the comparison because the racer's own figure may leave the range
    // from 0 to 1, while the bar is expected to stay within it.
    EXPECT_FLOAT_EQ(std::clamp(game->Level()->playerEntityData->progress, 0.0f, 1.0f),
                    manager->progressBar->Progress());
    const bool onGround = motor->GroundingStatus().isStableOnGround;
    // Only frames with the same ground state before and after are counted. A frame of take-off or
    // landing has no single right answer for the air time.
    if (onGround != wasGrounded) continue;
    (onGround ? grounded : airborne) += 1;
    // Adds 1 when the element is active on the ground or inactive in the air, the two wrong cases;
    // in both, the two flags are equal.
    disagreeing += play->airTimeElement->GetSceneObject()->IsActiveSelf() == onGround;
  }
  EXPECT_GT(grounded, 60) << "the racer was hardly ever on the ground";
  EXPECT_GT(airborne, 60) << "the racer was hardly ever in the air";
  // Allows two percent, rounded down: with 600 grounded and 300 airborne frames, up to 18 may
  // disagree.
  EXPECT_LE(disagreeing, (grounded + airborne) / 50) << "the air time showed on the ground or hid in the air";

  while (!game->Ended() && game->frames < kEnoughFrames) game->Frame();
  ASSERT_TRUE(game->Level()->levelCompleted) << "the bot lost level 1; the win views were not reached";
  EXPECT_TRUE(Shown(manager->completedView));
  EXPECT_FALSE(Shown(manager->playView));
  auto* view = manager->completedView->GetComponent<CompletedView>();
  // Waits at most 90 frames and stops early once the button shows.
  for (int i = 0; i < 90 && !Shown(manager->winNextButton); ++i) game->Frame();
  ASSERT_TRUE(Shown(manager->winNextButton)) << "no continue button 1.5 s after the win";
  ASSERT_EQ(game->Level()->entityLevelDatas.size(), view->rankUiItems.size());
  int coloured = 0;
  for (const auto& row : view->rankUiItems) coloured += row->bgImage->GetColor() == view->playerColor;
  // Exactly one row may carry the player's colour; none or two would both be wrong.
  EXPECT_EQ(1, coloured);
}

TEST_F(GameScreens, ALostLevelShowsTheFailViewWithTheRankThenItsButton) {
  Start();
  ASSERT_TRUE(game->RaceFor(2.0f));
  LevelManger* manager = LevelManger::Instance();
  // The loss is forced directly, so the test does not depend on how the bot races.
  manager->LevelFailed();
  game->Frame();
  // Taken after the frame that brings up the fail view, so the delay of the button is measured
  // from there. The tolerance of 0.05 s below is three frames.
  const float failedAt = Engine::Time::GameTime();
  EXPECT_TRUE(Shown(manager->failedView));
  EXPECT_FALSE(Shown(manager->playView));
  auto* failed = static_cast<LevelFailedState*>(manager->failedState.Get());
  ASSERT_TRUE(Shown(failed->failViewRankingText));
  EXPECT_FALSE(Shown(failed->failViewCrashedText));
  EXPECT_EQ(LevelManger::GetRankingText(manager->PlayerRank()), failed->failViewRankingText->Text());
  while (!Shown(manager->failNextButton) && game->frames < kEnoughFrames) game->Frame();
  EXPECT_NEAR(2.0f, Engine::Time::GameTime() - failedAt, 0.05f);
}

// ------------------------------------------------------------------------------------------------
// Texts inside their rectangles

void ShowAll(SceneObject& object) {
  // Goes through inactive children as well, so parts the game keeps hidden are switched on too.
  object.SetActive(true);
  for (Engine::Transform* child : object.GetTransform()->GetChildren()) ShowAll(*child->GetSceneObject());
}

void Labels(SceneObject& object, std::vector<Engine::RichTextLabel*>& out) {
  // An inactive object ends the walk for its whole branch, so labels below it are not collected.
  // The pointers gathered belong to the scene and hold only while the game lives.
  if (!object.IsActiveInHierarchy()) return;
  if (auto* label = object.GetComponent<Engine::RichTextLabel>()) out.push_back(label);
  for (Engine::Transform* child : object.GetTransform()->GetChildren()) Labels(*child->GetSceneObject(), out);
}

std::string PathOf(const SceneObject& object) {
  // Recurses up to the root and appends names on the way back, giving a path such as
  // "Root/Child/Label" for failure messages.
  const Engine::Transform* parent = object.GetTransform()->GetParent();
  return parent ? PathOf(*parent->GetSceneObject()) + "/" + object.GetName() : object.GetName();
}

void SetLanguage(Language language) {
  GameConfigAsset* config = GameConfigAsset::instance();
  ASSERT_NE(nullptr, config);
  config->language = language;
  // The language is stored first, the texts are refreshed next and the event is raised last, so
  // listeners find both already changed.
  config->UpdateLocalizedText();
  config->onLanguageChanged.Raise();
}

std::string Formatted(const char* key, const char* fallback, const char* value) {
  std::string out;
  ViewText::Format(out, ViewText::Phrase(key, fallback), value);
  return out;
}

// Every screen shown at once, its changing texts at their longest.
void ShowEveryScreenAtItsLongest(GalewaySupport::HeadlessGame& game, LevelManger& manager,
                                 const std::vector<SceneObject*>& screens) {
  for (SceneObject* screen : screens) ShowAll(*screen);
  // Long enough for the standings rows and the fail view's button.
  for (int i = 0; i < 150; ++i) game.Frame();
  // Shown a second time because the frames in between let the game hide things again. The texts
  // are set after this, with no further frame that could overwrite them.
  for (SceneObject* screen : screens) ShowAll(*screen);

  // Length is counted in bytes, not in drawn width, and the first of several equally long names is
  // kept.
  std::string longestName;
  for (const std::string& name : manager._randomNameGenerator->names)
    if (name.size() > longestName.size()) longestName = name;
  manager.levelNumberText->SetText(Formatted("level_number", "{0}", "99"));
  manager.rankText->SetText(LevelManger::GetRankingText(8));
  auto* failed = static_cast<LevelFailedState*>(manager.failedState.Get());
  failed->failViewRankingText->SetText(LevelManger::GetRankingText(8));
  SceneObject* play = manager.playView.Get();
  play->GetTransform()
      ->Find("Speed/Value")
      ->GetSceneObject()
      ->GetComponent<Engine::RichTextLabel>()
      ->SetText(Formatted("speed", "{0}m/s", "188"));
  play->GetTransform()
      ->Find("Air Time/Value")
      ->GetSceneObject()
      ->GetComponent<Engine::RichTextLabel>()
      ->SetText(Formatted("air_time", "{0}s", "12.50"));
  auto* completed = manager.completedView->GetComponent<CompletedView>();
  for (std::size_t i = 0; i < completed->rankUiItems.size(); ++i)
    completed->rankUiItems[i]->SetValues(static_cast<int>(i) + 1, longestName, 210.0f);
}

TEST_F(GameScreens, EveryTextFitsItsRectangleInBothLanguagesPortraitAndLandscape) {
  struct Screen {
    float width, height;
  };
  for (const Screen& screen : {Screen{540, 960}, Screen{1280, 720}}) {
    // A new game is built for each screen shape, while both languages are tried in the same game,
    // so the switch happens on live screens.
    Start(screen.width, screen.height);
    LevelManger* manager = UntilStartView();
    ASSERT_NE(nullptr, manager);
    for (Language language : {Language::English, Language::German}) {
      SCOPED_TRACE(testing::Message()
                   << screen.width << "x" << screen.height << ", language " << static_cast<int>(language));
      // Must come before the texts are filled in, since those are formatted from the phrases of
      // the language then in use.
      SetLanguage(language);
      const std::vector<SceneObject*> screens = Screens(*manager);
      ShowEveryScreenAtItsLongest(*game, *manager, screens);
      std::vector<Engine::RichTextLabel*> labels;
      for (SceneObject* screen : screens) Labels(*screen, labels);
      // Guards against passing on nothing: a walk that found few labels would leave the loop below
      // with little to check.
      ASSERT_GT(labels.size(), 30u);
      for (const Engine::RichTextLabel* label : labels) {
        const Engine::TextLayout& layout = label->Layout();
        const Engine::Rect rect = label->GetRectTransform()->WorldRect();
        const std::string where = PathOf(*label->GetSceneObject()) + " \"" + label->Text() + "\"";
        EXPECT_FALSE(label->Text().empty()) << where << " shows nothing";
        EXPECT_FALSE(layout.truncated) << where;
        // One unit of slack absorbs rounding in the layout; the screen bounds below allow the
        // same, so on a 540 wide screen a right edge at 541 still passes.
        EXPECT_LE(layout.contentWidth, rect.width + 1.0f) << where;
        EXPECT_LE(layout.contentHeight, rect.height + 1.0f) << where;
        EXPECT_TRUE(rect.x >= -1.0f && rect.y >= -1.0f && rect.x + rect.width <= screen.width + 1.0f &&
                    rect.y + rect.height <= screen.height + 1.0f)
            << where << " lies off the screen";
      }
    }
  }
}

// ------------------------------------------------------------------------------------------------
// Pictures

constexpr int kPictureWidth = 270;
// With the width this is half of the default 540 by 960 in both directions, so the pictures keep
// the same portrait shape.
constexpr int kPictureHeight = 480;
// A pixel differs when a channel is off by more than 32 levels; a picture matches when at most 1 %
// of its pixels differ and the mean difference stays below 1.5 levels. Loose enough for text
// rasterized a level apart on another Mesa, tight enough for a moved, missing or recoloured element.
constexpr GalewayTesting::PictureTolerance kTolerance{32, 0.01, 1.5};

class ViewPictures : public GameScreens {
 protected:
  void SetUp() override {
    std::string error;
    renderer = Engine::OffscreenRenderer::Create(kPictureWidth, kPictureHeight, error);
    // Skipping in SetUp also skips the test body, so the tests never meet a null renderer or a
    // game that was not started.
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here, view pictures skipped: " << error;
    Start(kPictureWidth, kPictureHeight);
  }

  // The screens over the plain sky: looking straight up, the changing race stays out of the picture.
  void ExpectPicture(const std::string& name) {
    Engine::RenderView view;
    view.position = {0.0f, 5000.0f, 0.0f};
    view.rotation = Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    // The cast keeps the division in floating point, 0.5625; as integers 270 / 480 would be 0.
    view.aspect = static_cast<float>(kPictureWidth) / kPictureHeight;
    renderer->Render(view);
    const std::string path = std::string(GALEWAY_SOURCE_DIR) + "/tests/e2e/golden/views/" + name + ".png";
    GalewayTesting::ExpectMatchesGoldenPicture(*renderer, name, path, kPictureWidth, kPictureHeight,
                                               kTolerance);
  }

  Engine::RichTextLabel* LabelAt(Engine::Ref<SceneObject>& view, const char* path) {
    // The path must exist below the view, because the result of Find is used without a check.
    return view->GetTransform()->Find(path)->GetSceneObject()->GetComponent<Engine::RichTextLabel>();
  }

  std::unique_ptr<Engine::OffscreenRenderer> renderer;
};

TEST_F(ViewPictures, EachViewLooksAsCommitted) {
  LevelManger* manager = UntilStartView();
  ASSERT_NE(nullptr, manager);
  ExpectPicture("start");

  // The race display with fixed figures, since the race itself varies with the course.
  ASSERT_TRUE(game->RaceFor(0.5f));
  // From here to the picture no frame is run, so the game cannot replace the fixed figures with
  // its own.
  manager->playView->SetActive(true);
  Engine::Transform* air = manager->playView->GetTransform()->Find("Air Time");
  air->GetSceneObject()->SetActive(true);
  manager->progressBar->SetProgress(0.4f);
  manager->rankText->SetText(LevelManger::GetRankingText(1));
  auto* crown = manager->playView->GetTransform()
                    ->Find("Leader Crown")
                    ->GetSceneObject()
                    ->GetComponent<Engine::Image>();
  crown->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  LabelAt(manager->playView, "Speed/Value")->SetText("35m/s");
  LabelAt(manager->playView, "Air Time/Value")->SetText("1.25s");
  ExpectPicture("play");

  // The player third in the standings, with fixed names and points.
  LevelData* level = game->Level();
  auto& standings = level->entityLevelDatas;
  // Moves the player behind all the others and keeps their order. The rotation then lifts that
  // last entry to index 2: A B C D P becomes A B P C D. It needs at least three entries, and it
  // changes the level's own list, since standings is a reference.
  std::stable_partition(standings.begin(), standings.end(),
                        [&](const auto& entry) { return entry != level->playerEntityData; });
  std::rotate(standings.begin() + 2, standings.end() - 1, standings.end());
  manager->playView->SetActive(false);
  // Activated only after the reordering, so the view runs its frames with the player already
  // third.
  manager->completedView->SetActive(true);
  for (int i = 0; i < 90; ++i) game->runtime.RunFrame(GalewaySupport::kFrame);
  auto* completed = manager->completedView->GetComponent<CompletedView>();
  ASSERT_EQ(standings.size(), completed->rankUiItems.size());
  // Filled in after the frames, with points falling by 20 a row: 200 for the first, 160 for "You"
  // in the third.
  for (std::size_t i = 0; i < completed->rankUiItems.size(); ++i)
    completed->rankUiItems[i]->SetValues(static_cast<int>(i) + 1, i == 2 ? "You" : "Racer",
                                         static_cast<float>(200 - 20 * i));
  ExpectPicture("won");

  // Hidden by hand, because the level is now failed after its won view was shown, and both would
  // otherwise share the picture.
  manager->completedView->SetActive(false);
  manager->LevelFailed();
  // 150 frames are 2.5 s, past the two seconds after which the fail view's button appears, so the
  // button is in the picture.
  for (int i = 0; i < 150; ++i) game->runtime.RunFrame(GalewaySupport::kFrame);
  auto* failed = static_cast<LevelFailedState*>(manager->failedState.Get());
  // Replaces the real rank, which depends on how the race went.
  failed->failViewRankingText->SetText(LevelManger::GetRankingText(4));
  ExpectPicture("lost");
}

}  // namespace
}  // namespace Mossbank::Galeway
