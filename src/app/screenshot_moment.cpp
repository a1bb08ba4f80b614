/*
 * Ends the run once a chosen screen is on show. WatchForScreenshotMoment puts a watch object into
 * the persistent scene, and after each frame the watch asks Reached whether its moment has come.
 * Reached reads the game's level data and the level manager and answers false while either is
 * absent. The first true answer quits the application, once.
 */
#include "app/screenshot_moment.h"

#include "kit/ui/ui_element.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "shell/game_data.h"

namespace GalewayApp {

using Mossbank::Galeway::GameData;
using Mossbank::Galeway::LevelData;
using Mossbank::Galeway::LevelManger;

std::optional<ScreenshotMoment> ScreenshotMomentNamed(std::string_view name) {
  if (name == "start") return ScreenshotMoment::Start;
  if (name == "race") return ScreenshotMoment::Race;
  if (name == "won") return ScreenshotMoment::Won;
  if (name == "lost") return ScreenshotMoment::Lost;
  return std::nullopt;
}

namespace {

bool Shown(const Engine::Ref<Tellwick::Kit::Ui::UiElement>& button) {
  return button && button->GetSceneObject()->IsActiveInHierarchy();
}

}  // namespace

bool ScreenshotMomentWatch::Reached() {
  GameData* game = GameData::instance.Get();
  const LevelData* level = game ? game->levelData.get() : nullptr;
  LevelManger* manager = LevelManger::Instance();
  if (!level || !manager) return false;
  switch (moment) {
    case ScreenshotMoment::Start:
      // The time shown must be unbroken: a disabled manager or a started level sets it back to
      // zero. At 60 frames a second, half a second takes about 30 frames.
      if (!manager->IsEnabled() || level->levelStarted) {
        _startShown = 0.0f;
        return false;
      }
      _startShown += Engine::Time::DeltaTime();
      return _startShown >= kStartShown;
    case ScreenshotMoment::Race:
      return level->isPlaying && !level->levelCompleted && !level->isFailed && level->levelTime >= kRaceTime;
    case ScreenshotMoment::Won:
      return level->levelCompleted && Shown(manager->winNextButton);
    case ScreenshotMoment::Lost:
      return level->isFailed && Shown(manager->failNextButton);
  }
  return false;
}

void ScreenshotMomentWatch::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  // After the quit is asked for, frames may still run; _quit keeps them from asking again.
  if (_quit || !Reached()) return;
  _quit = true;
  Engine::Log::Info("The screen to take the picture of is shown; quitting.");
  Engine::Application::Quit();
}

void WatchForScreenshotMoment(ScreenshotMoment moment) {
  Engine::Scene* persistent = Engine::Runtime::Current().PersistentScene();
  // It lives in the persistent scene rather than in a level's own.
  Engine::SceneObject* object = Engine::SceneObject::Create("Screenshot Moment", persistent);
  object->AddComponent<ScreenshotMomentWatch>()->moment = moment;
}

}  // namespace GalewayApp
