// The autoplay bot on real ground, with a bare level manager around it: it starts the race by
// pressing, steers through obstacles in its way and taps the continue button once it shows, all
// through the event system.

#include "app/play/autoplay_bot.h"

#include <gtest/gtest.h>

#include <vector>

#include "content_fixture.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "kit/ui/ui_element.h"
#include "platform/reflection/clone.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_screen.h"
#include "platform/ui_events/event_system.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_drag_input.h"

namespace Mossbank::Galeway::Testing {
namespace {

// Plays short simulated races at a fixed 60 frames a second and judges the bot by its effects: the
// input in GameData, the level's flags, the racer's position and the requests for the next level.
// SetUp has to come first, since Place samples the terrain it loads. StartGame then creates the
// racer, the manager and the bot, and nothing moves until Run steps the frames. Whatever a test
// adds, removes or subscribes to between StartGame and the first Run is therefore in place from
// the first frame on.
constexpr float kFrame = 1.0f / 60.0f;

class AutoplayBotTest : public ContentFixture {
 protected:
  void SetUp() override {
    terrain = LoadLevelTerrain("scenes/level_01_meadow.json");
    ASSERT_NE(nullptr, terrain);
    game = GameData::Create();
    // The instance is static and outlives a test, so each test points it at a new object before it
    // makes a racer, a manager or a bot.
    GameData::instance = game;
    game->saveData = std::make_shared<SaveData>();
    // Only notes the time; the end tests count the entries to see that a click went all the way
    // through.
    game->onRequestNextLevel.Add([this] { requests.push_back(Engine::Time::GameTime()); });
  }

  Engine::SceneObject* Place(const std::string& address, float x, float z) {
    const Engine::SceneObject* original = Template(address);
    if (!original) return nullptr;
    // The height is sampled at the object's own x and z, so racers and pines stand on the ground
    // wherever a test puts them.
    return Engine::Clone(original, Engine::Vector3{x, terrain->SampleHeight({x, 0.0f, z}), z},
                         Engine::Quaternion::Identity);
  }

  // The player's racer, a level manager that registers it (no track, no AI), the event system the
  // bot's finger is fed to, and the bot.
  void StartGame(float racerX, const std::string& address = "templates/racers/player.json") {
    Engine::UiScreen::Get().SetSize({540.0f, 960.0f});
    Engine::SceneObject::Create("Event System")->AddComponent<Engine::EventSystem>();
    Engine::SceneObject* object = Place(address, racerX, 10.0f);
    // A failed assert leaves only this helper, not the calling test, and racer, manager and bot
    // then stay null.
    ASSERT_NE(nullptr, object);
    racer = object->GetComponent<Entity>();
    manager = Engine::SceneObject::Create("Level Manager")->AddComponent<LevelManger>();
    bot = Engine::SceneObject::Create("Bot")->AddComponent<GalewayApp::AutoplayBot>();
  }

  void Run(float seconds) {
    // The cast drops a part frame, so rounding can make a run one frame short. Run(0.4f) is about
    // 24 frames; the tests keep their time limits wider than that.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) runtime.RunFrame(kFrame);
  }

  // Read it anew after running frames and don't keep the pointer: the level data belongs to
  // GameData, and the tests look at it only after a Run.
  LevelData* Level() const { return game->levelData.get(); }

  Engine::Terrain* terrain = nullptr;
  GameData* game = nullptr;
  Entity* racer = nullptr;
  GalewayApp::AutoplayBot* bot = nullptr;
  LevelManger* manager = nullptr;
  std::vector<float> requests;  // game time of each request for the next level
};

TEST_F(AutoplayBotTest, PressesToStartOnceTheLevelIsReady) {
  StartGame(0.0f);
  Run(0.4f);  // the level manager is still setting up
  ASSERT_NE(nullptr, Level());
  EXPECT_FALSE(Level()->levelStarted);
  EXPECT_EQ(0.0f, game->playerInput.z);
  Run(1.0f);
  EXPECT_TRUE(Level()->levelStarted);
  EXPECT_EQ(1.0f, game->playerInput.z);
  EXPECT_EQ(1, game->saveData->currentAttempt);
}

// The bot's finger reaches the race only through the player's controls: without them nothing starts.
TEST_F(AutoplayBotTest, WithoutThePlayersControlsItsFingerStartsNothing) {
  StartGame(0.0f);
  // Only the controls go, before the first frame; the bot and the event system stay. The 1.5
  // seconds that follow are longer than the 1.4 in which the test above sees the race start, so
  // lack of time can't explain a race that doesn't.
  runtime.DestroyImmediate(racer->GetSceneObject()->GetComponent<PlayerDragInput>());
  Run(1.5f);
  EXPECT_FALSE(Level()->levelStarted);
  EXPECT_TRUE(Engine::Vector3::ExactlyEquals(Engine::Vector3::Zero, game->playerInput));
}

struct Layout {
  const char* name;
  float racerX;
  std::vector<float> obstacleX;  // one row of pines across the course
  const char* player = "templates/racers/player.json";
};

// GoogleTest finds this by argument type and prints the name in messages instead of the raw bytes
// of the struct.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class AutoplayBotLayout : public AutoplayBotTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(AutoplayBotLayout, SteersThroughARowOfObstacles) {
  // The row stands at z 70, 60 units ahead of the racer's start at z 10.
  for (float x : GetParam().obstacleX) ASSERT_NE(nullptr, Place("obstacles/pine.json", x, 70.0f));
  StartGame(GetParam().racerX, GetParam().player);
  int crashes = 0;
  // Subscribed before the first frame so that no crash is missed. The counter also catches a crash
  // the racer has recovered from by the end, which the ragdoll check alone would not.
  racer->cc->onCrashed.Add([&crashes] { ++crashes; });
  Run(6.0f);
  EXPECT_EQ(0, crashes);
  EXPECT_FALSE(racer->ragdollController->IsRagdoll());
  // Ten units past the row. Without this a racer that stopped short of the pines would pass both
  // checks above.
  EXPECT_GT(racer->GetTransform()->GetPosition().z, 80.0f);
}

// In each row a pine stands in or near the racer's path, and the way round is on the side named.
// In gap_in_the_middle the racer starts at 10, facing a pine, and the opening runs from -4 to 6,
// ten units against four between the other neighbours.
INSTANTIATE_TEST_SUITE_P(
    Rows, AutoplayBotLayout,
    ::testing::Values(Layout{"one_in_the_way", 0.0f, {0.0f}},
                      Layout{"gap_on_the_left", 0.0f, {-3.0f, 0.0f, 3.0f, 6.0f, 9.0f}},
                      Layout{"gap_on_the_right", 2.0f, {-9.0f, -6.0f, -3.0f, 0.0f, 3.0f}},
                      Layout{"gap_in_the_middle", 10.0f, {-12.0f, -8.0f, -4.0f, 6.0f, 10.0f, 14.0f}},
                      Layout{"gap_on_the_left_by_joystick",
                             0.0f,
                             {-3.0f, 0.0f, 3.0f, 6.0f, 9.0f},
                             "templates/racers/player_joystick.json"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

struct EndCase {
  const char* name;
  bool won;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class AutoplayBotEnd : public AutoplayBotTest, public ::testing::WithParamInterface<EndCase> {};

// The view's continue button, hidden until the test shows it, on a canvas of its own.
Tellwick::Kit::Ui::UiElement* HiddenButton(const char* name) {
  auto* canvas = Engine::SceneObject::Create("View Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  // Puts the button in front of canvases with a lower order.
  canvas->AddComponent<Engine::Canvas>()->sortOrder = 10;
  auto* object = Engine::SceneObject::Create(name, canvas->GetTransform());
  object->SetActive(false);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  // With both anchors equal, the size set below is the button's own size. On the 540 by 960 screen
  // the anchor point is at 270, 192.
  rect->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  rect->SetSizeDelta({200.0f, 80.0f});
  object->AddComponent<Engine::Image>();
  return object->AddComponent<Tellwick::Kit::Ui::UiElement>();
}

TEST_P(AutoplayBotEnd, TapsTheContinueButtonThroughTheEventSystemOnceItShows) {
  StartGame(0.0f);
  Tellwick::Kit::Ui::UiElement* win = HiddenButton("WinNextButton");
  Tellwick::Kit::Ui::UiElement* fail = HiddenButton("FailNextButton");
  manager->winNextButton = win;
  manager->failNextButton = fail;
  Tellwick::Kit::Ui::UiElement* shown = GetParam().won ? win : fail;
  std::vector<float> clicks;
  // Both buttons are watched. A click on the wrong one is recorded as -1, which can't match the
  // expected time below.
  for (auto* button : {win, fail})
    button->onClick.Add(
        [&clicks, button, shown](Tellwick::Kit::Core::PointerEventTrigger*, const Engine::PointerEventData&) {
          clicks.push_back(button == shown ? Engine::Time::GameTime() : -1.0f);
        });
  Run(2.0f);
  ASSERT_TRUE(Level()->levelStarted);
  if (GetParam().won)
    Level()->levelCompleted = true;
  else
    Level()->isFailed = true;
  Run(1.5f);
  EXPECT_TRUE(clicks.empty()) << "no button shows yet";
  EXPECT_EQ(0.0f, game->playerInput.z) << "the bot lets go once the level is over";
  shown->GetSceneObject()->SetActive(true);
  // No frame runs between showing the button and this reading, so it is the moment the reaction
  // time counts from.
  const float shownAt = Engine::Time::GameTime();
  Run(2.0f);
  // One click in two seconds also means the bot doesn't keep tapping a button that stays visible.
  // The assert guards clicks[0] as well.
  ASSERT_EQ(1u, clicks.size());
  // Three frames are 0.05 seconds of leeway, as a click can only land on a frame.
  EXPECT_NEAR(shownAt + GalewayApp::AutoplayBot::kReactionTime, clicks[0], 3.0f * kFrame);
  EXPECT_EQ(1u, requests.size()) << "the click reaches the level manager";
}

INSTANTIATE_TEST_SUITE_P(Ends, AutoplayBotEnd,
                         ::testing::Values(EndCase{"won", true}, EndCase{"lost", false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           // The name becomes part of the test's name, so it has to be unique and
                           // keep to letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Mossbank::Galeway::Testing
