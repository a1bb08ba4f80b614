#include "app/play/autoplay_bot.h"

#include <cmath>

#include "kit/ui/canvas_helper.h"
#include "kit/ui/ui_element.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/rect.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/reflection/layer_names.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_events/event_system.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_drag_input.h"
#include "racers/player_joystick_input.h"
#include "shell/game_data.h"

namespace GalewayApp {

using Engine::Vector3;
using Mossbank::Galeway::Entity;
using Mossbank::Galeway::GameData;
using Mossbank::Galeway::LevelData;
using Mossbank::Galeway::LevelManger;
using Mossbank::Galeway::PlayerDragInput;
using Mossbank::Galeway::PlayerJoystickInput;

namespace {

// Surfaces whose normal lies within 60 degrees of straight up are ridden over, not avoided.
constexpr float kFloorNormalY = 0.5f;
// Down-rays for ramps start this far above the racer and look this far down, at these distances.
constexpr float kRampRayHeight = 12.0f;
constexpr float kRampRayLength = 30.0f;
constexpr float kRampNear = 12.0f;
constexpr float kRampFar = 26.0f;
// Lane scores: free distance ahead plus a ramp bonus, less a cost for moving and for leaving the
// middle, plus a little for keeping the lane already chosen.
constexpr float kRampBonus = 10.0f;
constexpr float kMoveCost = 0.15f;
constexpr float kCentreCost = 0.05f;
constexpr float kKeepBonus = 1.5f;
// Thumb travel per unit of distance to the chosen lane.
constexpr float kSteerGain = 0.3f;

Engine::LayerMask MaskOf(std::initializer_list<const char*> names) {
  Engine::LayerMask mask;
  for (const char* name : names) {
    const int layer = Engine::LayerNames::Find(name);
    if (layer >= 0) mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace

class AutoplayBot::InputStep final : public Engine::EngineSystem {
 public:
  explicit InputStep(AutoplayBot& owner) : _owner(owner) {}
  int Order() const override { return kInputOrder; }
  void OnInput() override { _owner.Play(); }

 private:
  AutoplayBot& _owner;
};

AutoplayBot::AutoplayBot() : _inputStep(std::make_unique<InputStep>(*this)) {}

AutoplayBot::~AutoplayBot() {
  if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) runtime->RemoveSystem(_inputStep.get());
}

void AutoplayBot::OnEnabled() {
  Behaviour::OnEnabled();
  Engine::Runtime::Current().AddSystem(_inputStep.get());
}

void AutoplayBot::OnDisabled() {
  Behaviour::OnDisabled();
  Engine::Runtime::Current().RemoveSystem(_inputStep.get());
}

void AutoplayBot::Play() {
  GameData* game = GameData::instance.Get();
  if (!game) return;
  if (obstacleMask.value == 0) obstacleMask = MaskOf({"Obstacles"});
  if (rampMask.value == 0) rampMask = MaskOf({"TrackPieces"});
  if (game->levelData != _level) {
    _level = game->levelData;
    ResetForLevel();
  }

  LevelManger* manager = LevelManger::Instance();
  LevelData* level = _level.get();
  Entity* racer = level ? level->playerEntity() : nullptr;
  bool holding = false;
  // The level manager enables itself once the level is set up.
  if (manager && manager->IsEnabled() && level && racer) {
    const float dt = Engine::Time::DeltaTime();
    if (level->levelCompleted || level->isFailed) {
      if (!_ended) {
        _ended = true;
        Engine::Log::Info("Autoplay: the level has ended; waiting for the continue button.");
      }
      holding = TapContinue(*manager, dt);
    } else if (!level->levelStarted) {
      _readyTime += dt;
      if (_readyTime >= kStartDelay + kPressAgainAfter) {
        // Something on top (an ad's screen) took the press: lift the finger and press again.
        _readyTime = kStartDelay;
      } else if (_readyTime >= kStartDelay) {
        holding = Thumb(*racer, 0.0f);
      }
    } else if (!(level->playerEntityData && level->playerEntityData->completed)) {
      holding = Thumb(*racer, Steer(*racer));
    }
  }
  // A finger not fed is lifted.
  if (!holding) _fingerDown = false;
}

namespace {

struct ControlArea {
  Engine::Rect rect;            // screen pixels
  float pixelsPerSteer = 0.0f;  // drag area: finger speed, pixels a frame, for steering 1
  float joystickReach = 0.0f;   // joystick: pixels from the press point for steering 1
};

// The screen area the player's racer takes its controls from, and how far to move on it.
bool FindControlArea(const Entity& racer, ControlArea& out) {
  const Engine::SceneObject* object = racer.GetSceneObject();
  const Tellwick::Kit::Ui::UiElement* area = nullptr;
  if (const auto* drag = object->GetComponent<PlayerDragInput>(); drag && drag->IsEnabled()) {
    area = drag->dragInput.Get();
    const Tellwick::Kit::Ui::CanvasHelper* helper = area ? area->canvasHelper.Get() : nullptr;
    const float unitsPerPixel = helper ? helper->scaleFactorInv * drag->multiplier : 0.0f;
    out.pixelsPerSteer = unitsPerPixel > 0.0f ? 1.0f / unitsPerPixel : 0.0f;
  } else if (const auto* stick = object->GetComponent<PlayerJoystickInput>(); stick && stick->joystick) {
    area = stick->joystick->triggerSource.Get();
    const Tellwick::Kit::Ui::CanvasHelper* helper = area ? area->canvasHelper.Get() : nullptr;
    out.joystickReach = helper ? stick->joystick->radius * helper->scaleFactor : 0.0f;
  }
  const Engine::RectTransform* rect =
      area ? area->GetSceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect || !area->IsActiveAndEnabled()) return false;
  out.rect = rect->WorldRect();
  return true;
}

}  // namespace

bool AutoplayBot::Thumb(Entity& racer, float steer) {
  ControlArea control;
  if (!FindControlArea(racer, control)) return false;
  const Engine::Rect& area = control.rect;
  if (!_fingerDown) {
    _fingerDown = true;
    _pressedAt = {area.x + area.width * kGripX, area.y + area.height * kGripY};
    _finger = _pressedAt;
  } else {
    const float left = area.x + area.width * kEdgeMargin;
    const float right = area.x + area.width * (1.0f - kEdgeMargin);
    if (control.joystickReach > 0.0f) {
      _finger.x = Engine::Math::Clamp(_pressedAt.x + steer * control.joystickReach, left, right);
    } else {
      const float next = _finger.x + steer * control.pixelsPerSteer;
      // Near the edge the finger is lifted for a frame and put down again at the grip.
      if (next < left || next > right) return false;
      _finger.x = next;
    }
  }
  return Engine::EventSystem::Feed({kFingerId, _finger, true, {}});
}

void AutoplayBot::ResetForLevel() {
  _readyTime = 0.0f;
  _ended = false;
  _nextRequested = false;
  _buttonSeen = 0.0f;
  _steer = 0.0f;
  _targetX = 0.0f;
  _sinceLook = 0.0f;
  _looked = false;
  _downhill = Vector3{0.0f, 0.0f, 1.0f};
  _fingerDown = false;
}

bool AutoplayBot::TapContinue(const LevelManger& manager, float dt) {
  if (_nextRequested) return false;
  const Tellwick::Kit::Ui::UiElement* button = nullptr;
  for (const auto& candidate : {manager.winNextButton, manager.failNextButton})
    if (candidate && candidate->IsActiveAndEnabled()) button = candidate.Get();
  const Engine::RectTransform* rect =
      button ? button->GetSceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect) {
    _buttonSeen = 0.0f;
    return false;
  }
  // Like a person, the bot sees the button a moment before its finger reaches it.
  _buttonSeen += dt;
  if (_buttonSeen < kReactionTime) return false;
  const Engine::Rect area = rect->WorldRect();
  const Engine::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  if (!_fingerDown) {
    Engine::Log::Info("Autoplay: tapping {0}.", button->GetSceneObject()->GetName());
    _fingerDown = true;
    _finger = centre;
    return Engine::EventSystem::Feed({kFingerId, _finger, true, {}});
  }
  // The release, where the finger went down: a click.
  _nextRequested = true;
  Engine::EventSystem::Feed({kFingerId, _finger, false, {}});
  return false;
}

float AutoplayBot::Clearance(Vector3 origin, Vector3 direction, float distance) {
  const int count =
      Engine::Physics::SphereCastNonAlloc(origin, kProbeRadius, direction, _hits, distance, obstacleMask);
  float nearest = distance;
  for (int i = 0; i < count; ++i) {
    const Engine::PhysicsHit& hit = _hits[static_cast<std::size_t>(i)];
    if (hit.normal.y > kFloorNormalY) continue;
    nearest = Engine::Math::Min(nearest, hit.distance);
  }
  return nearest;
}

float AutoplayBot::LaneClearance(Vector3 origin, float offset) {
  // The way to the lane first: a lane is only as free as the diagonal that leads into it.
  const float reach = Engine::Math::Min(std::fabs(offset) * kReachPerUnit, kLookAhead);
  Vector3 laneStart = origin + Vector3{offset, 0.0f, 0.0f};
  if (reach > 0.0f) {
    laneStart = laneStart + _downhill * reach;
    const Vector3 way = laneStart - origin;
    const float length = way.Magnitude();
    const float free = Clearance(origin, way / length, length);
    if (free < length) return free * reach / length;
  }
  return reach + Clearance(laneStart, _downhill, kLookAhead - reach);
}

bool AutoplayBot::RampAhead(Vector3 point) {
  Engine::PhysicsHit hit;
  if (!Engine::Physics::Raycast(point, Vector3::Down, hit, kRampRayLength, rampMask)) return false;
  return hit.normal.y > kFloorNormalY;
}

float AutoplayBot::ChooseLane(Vector3 position) {
  const Vector3 eye = position + Vector3{0.0f, 1.0f, 0.0f};
  float bestScore = -Engine::Math::Infinity;
  float bestX = _targetX;
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const float x = (static_cast<float>(lane) - (kLaneCount - 1) * 0.5f) * kLaneSpacing;
    float score = LaneClearance(eye, x - position.x);
    const Vector3 top{x, position.y + kRampRayHeight, position.z};
    if (RampAhead(top + Vector3{0.0f, 0.0f, kRampNear}) || RampAhead(top + Vector3{0.0f, 0.0f, kRampFar}))
      score += kRampBonus;
    score -= kMoveCost * std::fabs(x - position.x) + kCentreCost * std::fabs(x);
    if (std::fabs(x - _targetX) < kLaneSpacing * 0.5f) score += kKeepBonus;
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
    }
  }
  return bestX;
}

float AutoplayBot::Steer(Entity& racer) {
  Mossbank::Galeway::CharacterMotorController* controller = racer.cc.Get();
  Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (!motor) return 0.0f;
  const Vector3 position = motor->GetTransform()->GetPosition();
  const Engine::CharacterGroundingReport& ground = motor->GroundingStatus();
  // Look along the ground the racer runs on; in the air, along the ground it last ran on.
  if (ground.isStableOnGround) {
    const Vector3 along = Vector3::ProjectOnPlane(Vector3::Forward, ground.groundNormal).Normalized();
    if (along.z > 0.0f) _downhill = along;
  }

  // Like a person, the bot takes a fresh look a few times a second, not every frame.
  _sinceLook += Engine::Time::DeltaTime();
  if (_sinceLook >= kLookInterval || !_looked) {
    _sinceLook = 0.0f;
    _looked = true;
    _targetX = ChooseLane(position);
  }
  const float aim = Engine::Math::Clamp((_targetX - position.x) * kSteerGain, -1.0f, 1.0f);
  const float follow = 1.0f - std::exp(-kSteerSharpness * Engine::Time::DeltaTime());
  _steer = Engine::Math::Lerp(_steer, aim, follow);
  return _steer;
}

}  // namespace GalewayApp
