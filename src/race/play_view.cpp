/*
 * Refreshes the race display by polling the hub's level data and the player's motor controller
 * each frame. Enabling the view fetches the phrases and warms the labels, which must precede the
 * frames that format with them. Each frame updates the leader mark first, then the speed, then the
 * air time, and writes to a widget only when what it shows would change.
 */
#include "race/play_view.h"

#include <algorithm>

#include "kit/core/utils/utils.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "race/level_data.h"
#include "race/view_text.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

using Tellwick::Kit::Core::Utils;

LevelData* PlayView::ld() const {
  GameData* game = GameData::instance.Get();
  return game ? game->levelData.get() : nullptr;
}

Entity* PlayView::player() const {
  LevelData* data = ld();
  return data ? data->playerEntity() : nullptr;
}

void PlayView::OnEnabled() {
  Behaviour::OnEnabled();
  _speedFormat = ViewText::Phrase("speed", "{0}m/s");
  _airTimeFormat = ViewText::Phrase("air_time", "{0}s");
  // Room for any figure, so the texts of later frames fit without growing.
  _scratch.reserve(_speedFormat.size() + _airTimeFormat.size() + 2 * ViewText::kFigures.size());
  std::string sample;
  if (speedText) {
    ViewText::Format(sample, _speedFormat, ViewText::kFigures);
    ViewText::Warm(*speedText, sample);
  }
  if (airTimeText) {
    ViewText::Format(sample, _airTimeFormat, ViewText::kFigures);
    ViewText::Warm(*airTimeText, sample);
  }
}

void PlayView::OnFrame() {
  Behaviour::OnFrame();
  if (leaderIndicator) {
    const LevelData* data = ld();
    const bool leads = data && data->isPlaying && !data->entityLevelDatas.empty() &&
                       data->entityLevelDatas.front() == data->playerEntityData;
    Engine::Color colour = leaderIndicator->GetColor();
    // Compares the shown state with the wanted one, so the colour is written only when the lead
    // changes hands or the race starts or stops.
    if ((colour.a > 0.0f) != leads) {
      colour.a = leads ? 1.0f : 0.0f;
      leaderIndicator->SetColor(colour);
    }
  }
  Entity* racer = player();
  CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  // Without a controller the speed and air time keep their last text, while the leader mark above
  // has already been updated.
  if (!controller) return;
  char number[32];
  const float dt = Engine::Time::DeltaTime();
  // A zero step would not move the average, so the speed text is left alone too.
  if (dt != 0.0f) {
    // The controller's magnitude is already a speed in metres a second.
    lastMag += (controller->Magnitude() - lastMag) * std::clamp(2.0f * dt, 0.0f, 1.0f);
    if (speedText) {
      ViewText::Format(_scratch, _speedFormat, ViewText::Number(number, Utils::Round(lastMag, 0), 0));
      // lastMag stays unrounded, so the text often repeats between frames and the label is then
      // not touched.
      if (_scratch != speedText->Text()) speedText->SetText(_scratch);
    }
  }
  // A missing motor counts as airborne.
  const bool grounded = controller->Motor && controller->Motor->GroundingStatus().isStableOnGround;
  if (airTimeElement) {
    Engine::SceneObject* element = airTimeElement->GetSceneObject();
    if (element->IsActiveSelf() == grounded) element->SetActive(!grounded);
  }
  if (!grounded && airTimeText) {
    ViewText::Format(_scratch, _airTimeFormat,
                     ViewText::Number(number, Utils::Round(controller->AirTime(), 2), 2));
    if (_scratch != airTimeText->Text()) airTimeText->SetText(_scratch);
  }
}

}  // namespace Mossbank::Galeway
