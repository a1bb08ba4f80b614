/*
 * Drives the two item spawners with a real template file and checks where their items are after
 * known numbers of frames. The fixture writes the coin template into a temporary directory, opens
 * an asset store on it and puts a spawner object on the canvas. A test then adds the controller it
 * needs, fills spawn records, calls Spawn and steps the runtime. Results are read from three
 * places: the active elements under the spawner, the controller's events and the captured log
 * lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/items/spawn_attract_ui_items_controller.h"
#include "kit/ui/items/spawn_ui_items_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/camera/camera.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"
#include "ui_kit_fixture.h"

namespace Tellwick::Kit::Ui {
namespace {

// A coin template as a file asset, a main camera looking down +z, and a spawner on the canvas.
class SpawnerTest : public UiKitFixture {
 protected:
  // The address is the file's path below the store root, so it has to stay in step with the path
  // MakeRoot writes.
  static constexpr const char* kCoin = "templates/coin.json";

  // MakeRoot runs inside the initializer list, so the template is on disk before the store is
  // built on that directory.
  SpawnerTest() : root(MakeRoot(tmp.Root())), store(root.string()) {
    auto* cameraObject = Engine::SceneObject::Create("Main Camera");
    cameraObject->AddComponent<Engine::Camera>()->isMain = true;
    canvasObject->AddComponent<CanvasHelper>();
    spawnerObject = Engine::SceneObject::Create("Spawner", canvasRect->GetTransform());
    spawnerObject->AddComponent<Engine::RectTransform>();
    spawnerObject->AddComponent<Ui::UiElement>();
    // Arriving items are expected at (900, 400), the first two numbers, and not at the middle of
    // the 50 by 50 box.
    target = Area("Counter", {900, 400, 50, 50})->GetComponent<Engine::RectTransform>();
    Frame();
  }
  // Returns its argument so that it can be used as an initializer for root.
  static std::filesystem::path MakeRoot(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // anything can load the file. The template has one object with one UiElement and no children,
    // so a clone adds exactly one to the element counts below.
    std::ofstream(dir / "templates" / "coin.json") << R"({ "objects": [ { "name": "Coin", "components": [
        { "type": "Engine.RectTransform", "fields": { "sizeDelta": [20, 20] } },
        { "type": "Engine.Image" },
        { "type": "Tellwick.Kit.Ui.UiElement" } ] } ] })";
    return dir;
  }
  std::vector<Ui::UiElement*> ActiveItems() const {
    std::vector<Ui::UiElement*> found;
    std::vector<Ui::UiElement*> active;
    spawnerObject->GetComponentsInChildren(found, true);
    // The search also returns the spawner's own UiElement, which must not count as an item.
    // Finished items stay under the spawner but inactive, hence the check of the active flag.
    for (Ui::UiElement* e : found)
      if (e->GetSceneObject() != spawnerObject && e->GetSceneObject()->IsActiveSelf()) active.push_back(e);
    return active;
  }

  int LinesStartingWith(std::string_view prefix) const {
    int count = 0;
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // starts-with test.
    for (const std::string& line : log.Messages()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  // Declaration order matters here: tmp, root and store are initialized in this order, and the
  // store is destroyed before the directory it reads from.
  GalewayTesting::TempDir tmp{"kit_ui_spawners"};
  std::filesystem::path root;
  Engine::AssetStore store;
  Engine::CaptureLogSink log;
  Engine::SceneObject* spawnerObject = nullptr;
  Engine::RectTransform* target = nullptr;
};

TEST_F(SpawnerTest, CurveItemsPlayTheirCurvesFromTheWorldPointAndAreHandedBack) {
  auto* spawner = spawnerObject->AddComponent<SpawnUiItemsController>();
  int finished = 0;
  spawner->onItemFinished.Add([&] { ++finished; });
  SpawnUiItemsController::SpawnParams params[2];
  params[0].worldSpawnPos = {0.0f, 0.0f, 10.0f};  // the middle of the screen
  params[0].itemAmount = 3;
  params[0].templateAddress = kCoin;
  // Move and scale run for 0.5 s, alpha for just 0.25 s. The move curve's value scales moveVector,
  // so an item climbs 100 units in all.
  params[0].moveCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
  params[0].scaleCurve = Engine::KeyframedCurve::Linear(0.0f, 1.0f, 0.5f, 2.0f);
  params[0].alphaCurve = Engine::KeyframedCurve::Linear(0.0f, 1.0f, 0.25f, 0.0f);
  params[0].moveVector = {0.0f, 100.0f};
  // A copy of the first record with an amount of zero: it must add nothing, so three items are
  // expected and not six.
  params[1] = params[0];
  params[1].itemAmount = 0;
  spawner->Spawn(params);
  ASSERT_EQ(ActiveItems().size(), 3u);

  // The first step runs at the spawn, so 15 frames later the clock stands at 16 frames.
  runtime.RunFrames(15, kFrame);
  // At 60 frames a second t is about 0.267 s: y is 250 + 53.3 = 303.3 and the scale is 1.53. The
  // alpha curve has ended by then, yet the items must still be active, as their longer curves run
  // on.
  const float t = 16.0f * kFrame;
  for (Ui::UiElement* item : ActiveItems()) {
    EXPECT_NEAR(item->rt->AnchoredPosition().x, 500.0f, 1e-2f);
    EXPECT_NEAR(item->rt->AnchoredPosition().y, 250.0f + 100.0f * t / 0.5f, 1e-2f);
    EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1.0f + t / 0.5f, 1e-3f);
    // The template lists no canvas group, so one must have been added by now. The assertion stops
    // the test before the alpha is read through a null reference.
    ASSERT_TRUE(item->canvasGroup);
    EXPECT_NEAR(item->canvasGroup->alpha, 0.0f, 0.05f);
  }
  // This makes 36 steps, about 0.6 s, which is past the end of the 0.5 s curves.
  runtime.RunFrames(20, kFrame);
  EXPECT_TRUE(ActiveItems().empty());
  EXPECT_EQ(finished, 3);

  spawner->Spawn(std::span(params, 1));
  EXPECT_EQ(ActiveItems().size(), 3u);
  std::vector<Ui::UiElement*> all;
  spawnerObject->GetComponentsInChildren(all, true);
  // Three coins plus the spawner's own element make four. Fresh clones for the second spawn would
  // make it seven.
  EXPECT_EQ(all.size(), 4u) << "the finished items are reused";
}

TEST_F(SpawnerTest, AttractItemsBurstPauseByRecordAndFlyIntoTheTarget) {
  auto* spawner = spawnerObject->AddComponent<SpawnAttractUiItemsController>();
  spawner->startCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.1f, 1.0f);
  spawner->suckInCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.1f, 1.0f);
  int spawned = 0;
  int finished = 0;
  spawner->onItemSpawned.Add([&] { ++spawned; });
  spawner->onItemFinished.Add([&] { ++finished; });
  SpawnAttractUiItemsController::SpawnParams params[3];
  // The records differ in their amounts alone, so any difference in timing comes from a record's
  // place in the array.
  for (auto& p : params) {
    p.worldSpawnPos = {0.0f, -3.0f, 10.0f};  // three units up is the middle of the screen
    p.templateAddress = kCoin;
    p.targetPoint = target;
  }
  params[0].itemAmount = 5;
  // The empty record spawns nothing but still takes its place in the pause order. The first
  // record's pause ends at 0.6 s and the third one's at 0.8 s, a step of 0.1 s per record.
  params[1].itemAmount = 0;
  params[2].itemAmount = 3;
  spawner->Spawn(params);
  EXPECT_EQ(spawned, 8);
  EXPECT_EQ(ActiveItems().size(), 8u);
  EXPECT_EQ(LinesStartingWith("Spawning cash ui item: Coin(Clone) "), 8);

  // Bounds the distance from the middle of the screen, not the direction, so the check holds
  // wherever around it an item lands. With no active items it passes without checking anything,
  // which is why the item count is asserted separately.
  auto expectNearTheBurst = [&](const char* when) {
    for (Ui::UiElement* item : ActiveItems()) {
      const Engine::Vector2 offset = item->rt->AnchoredPosition() - Engine::Vector2{500.0f, 250.0f};
      EXPECT_LE(std::sqrt(offset.x * offset.x + offset.y * offset.y), 20.0f * 1.21f + 1e-3f) << when;
    }
  };
  runtime.RunFrames(8, kFrame);
  expectNearTheBurst("the burst is over");
  // Burst 0.1 s, pause 0.5 s, attraction at most 0.11 s: the first record is done by 0.71 s, while
  // the last one, two records later, pauses until 0.8 s.
  runtime.RunFrames(37, kFrame);
  // 45 frames are 0.75 s, between the 0.71 s by which the five are done and the 0.8 s at which the
  // last three leave.
  EXPECT_EQ(finished, 5);
  EXPECT_EQ(ActiveItems().size(), 3u);
  expectNearTheBurst("still pausing");
  // 65 frames are about 1.08 s. The last record needs at most 0.8 + 0.11 = 0.91 s.
  runtime.RunFrames(20, kFrame);
  EXPECT_EQ(finished, 8);
  EXPECT_TRUE(ActiveItems().empty());
  EXPECT_EQ(LinesStartingWith("Disabling cash ui item: Coin(Clone) "), 8);
}

TEST_F(SpawnerTest, AnItemArrivingAtItsTargetSitsOnIt) {
  auto* spawner = spawnerObject->AddComponent<SpawnAttractUiItemsController>();
  spawner->startCurve = Engine::KeyframedCurve::Linear(0.0f, 0.0f, 0.05f, 1.0f);
  // Stays at the target for its last stretch, so the last frame before deactivation shows it there.
  spawner->suckInCurve = Engine::KeyframedCurve({{0.0f, 0.0f}, {0.1f, 1.0f}, {0.5f, 1.0f}});
  SpawnAttractUiItemsController::SpawnParams params[1];
  params[0] = {{0.0f, -3.0f, 10.0f}, 1, kCoin, target};
  spawner->Spawn(params);
  // 50 frames are about 0.83 s. The burst takes 0.05 s and the pause 0.5 s, so the item arrives at
  // roughly 0.65 s and rests there until roughly 1.05 s, which leaves room on both sides.
  runtime.RunFrames(50, kFrame);
  std::vector<Ui::UiElement*> active = ActiveItems();
  ASSERT_EQ(active.size(), 1u);
  // Item and target have different parents, so they are compared in screen coordinates and not by
  // anchored position.
  const Engine::Vector2 at = active[0]->rt->LocalToScreen({0, 0});
  EXPECT_NEAR(at.x, 900.0f, 0.5f);
  EXPECT_NEAR(at.y, 400.0f, 0.5f);
}

}  // namespace
}  // namespace Tellwick::Kit::Ui
