/*
 * Follows the racers of the current level frame by frame and gathers what happens to them into one
 * trace. OnFrame starts afresh when the hub holds a different level, enrols racers as they join
 * the standings, and once the race has started passes each to Observe. Each watch keeps the
 * racer's state from the previous frame, so crashes, boosts and take-offs are noted on the change
 * and not on every frame they last. The report keeper calls CatchUp before it reads the trace.
 */
#include "app/play/race_tracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/reflection/layer_names.h"
#include "race/level_data.h"
#include "race/level_manger.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/player_entity.h"
#include "shell/game_data.h"
#include "track/track_section.h"
#include "track/track_section_builder.h"

namespace GalewayApp {

using Engine::Vector3;
using Mossbank::Galeway::GameData;
using Mossbank::Galeway::LevelData;

namespace {

// Racers beyond this number are not watched.
constexpr std::size_t kMaxRacers = 16;

// A ramp's riding surface; its side walls are not ridden off.
bool IsRamp(const Engine::SceneObject* object) {
  // rfind from position 0 tests for a prefix: "Ramp01" passes, "OldRamp" and "Ramp01Sides" do not.
  return object && object->GetName().rfind("Ramp", 0) == 0 &&
         object->GetName().find("Sides") == std::string::npos;
}

}  // namespace

void RaceTracer::OnFrame() {
  Behaviour::OnFrame();
  GameData* game = GameData::instance.Get();
  if (!game || !game->levelData) return;
  // A new race is told by its level object, so replaying the same level also clears the trace.
  if (game->levelData != _level) Begin(game->levelData);
  const LevelData& level = *_level;
  // Racers join the standings during set-up; watch each from its first frame there.
  if (_watches.size() < level.entityLevelDatas.size()) {
    for (const auto& record : level.entityLevelDatas) {
      if (!record || !record->entity) continue;
      // Matched by record because the standings order can change, so an index would not identify a
      // racer.
      const bool known =
          std::any_of(_watches.begin(), _watches.end(), [&](const Watch& w) { return w.record == record; });
      if (known || _watches.size() >= kMaxRacers) continue;
      Watch watch;
      watch.entity = record->entity;
      watch.record = record;
      _watches.push_back(watch);
    }
  }
  // Crashes end the player's race in the frame they happen: watch from the start on.
  if (!level.levelStarted) return;
  // One step for all the watches, so their air and stuck times add up the same frame.
  const float dt = Engine::Time::DeltaTime();
  for (Watch& watch : _watches) Observe(watch, level, dt);
}

// Drops everything held about the last level. Sharing ownership of the new one keeps its race
// state alive for CatchUp even if the hub lets go of it.
void RaceTracer::Begin(const std::shared_ptr<LevelData>& level) {
  _level = level;
  _watches.clear();
  _watches.reserve(kMaxRacers);
  _trace = RaceTrace();
  _trace.crashes.reserve(64);
  _trace.takeoffs.reserve(256);
  _courseMask.value = 0;
  for (const char* name : {"Obstacles", "TrackPieces"}) {
    const int layer = Engine::LayerNames::Find(name);
    // A layer that is not found is left out, since shifting by a negative number is undefined.
    // Layer 8 sets bit 256.
    if (layer >= 0) _courseMask.value |= 1u << layer;
  }
}

// Compares the racer's state now with what the watch kept from the last frame, then stores the new
// state. The order matters: the crash check runs first so the steps below see this frame's failed
// flag, and watch.stable is overwritten only after the take-off test has used it.
void RaceTracer::Observe(Watch& watch, const LevelData& level, float dt) {
  Mossbank::Galeway::Entity* racer = watch.entity.Get();
  if (!racer || !watch.record) return;
  Mossbank::Galeway::CharacterMotorController* controller = racer->cc.Get();
  Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (!motor) return;
  const bool player = watch.record == level.playerEntityData;
  const Vector3 position = motor->GetTransform()->GetPosition();

  // The flag is set once per level, so a racer who returns and leaves again is counted once.
  if (std::fabs(position.x) > kFenceX && !watch.outside) {
    watch.outside = true;
    ++_trace.racersOutside;
    _trace.outside.push_back(watch.record->entityName + " at x " + std::to_string(position.x) + " z " +
                             std::to_string(position.z) + " t " + std::to_string(level.levelTime) +
                             (watch.record->failed ? " crashed" : ""));
  }

  RecordCrash(watch, level);
  const bool failed = watch.failed;

  const bool boost = controller->isBoost;
  // Counts the frame a boost begins; holding it for many frames still adds one.
  if (boost && !watch.boost) ++(player ? _trace.playerBoosts : _trace.aiBoosts);
  watch.boost = boost;

  const auto& grounding = motor->GroundingStatus();
  // A crashed racer never counts as standing, even when its motor still reports ground.
  const bool stable = grounding.isStableOnGround && !failed;
  if (watch.flying) {
    // Held by index, not by pointer, because the list may move its records when it grows.
    TakeoffRecord& flight = _trace.takeoffs[watch.takeoff];
    if (stable || failed) {
      watch.flying = false;
    } else {
      flight.airTime += dt;
    }
  }
  // Kept from the last frame with stable ground, so when the racer leaves it this still names the
  // surface it left.
  if (grounding.isStableOnGround) watch.ground = motor->ColliderOf(grounding.groundCollider);
  // A take-off is standing last frame and not standing now. Crashes and a motor that has been
  // switched off also end standing, and are ruled out here.
  if (watch.stable && !stable && !failed && motor->IsEnabled()) {
    const Engine::Collider* left = watch.ground.Get();
    const Engine::SceneObject* object = left ? left->GetSceneObject() : nullptr;
    if (IsRamp(object)) {
      const Vector3 velocity = motor->Velocity();
      const float across = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
      TakeoffRecord flight;
      flight.ramp = PlaceOf(object);
      flight.player = player;
      // Velocity (3, 5, 4) is 5 across and 5 up, which gives 45 degrees; a racer rolling off
      // downwards gets a negative angle.
      flight.angle = std::atan2(velocity.y, across) * Engine::Math::RadToDeg;
      // This frame is already in the air, and the flight block above ran before the record
      // existed. Three airborne frames of 0.02 s thus give 0.06 s.
      flight.airTime = dt;
      watch.takeoff = _trace.takeoffs.size();
      _trace.takeoffs.push_back(std::move(flight));
      watch.flying = true;
    }
  }
  watch.stable = stable;

  // The first kSettleTime seconds are left out, so racers still getting up to speed are not taken
  // for stuck.
  const bool racing = level.isPlaying && !failed && !watch.record->completed && level.levelTime > kSettleTime;
  // Only an unbroken run of slow frames counts: one frame at kHeadway or faster puts the racer's
  // clock back to zero, while the longest run so far stays in the trace.
  if (racing && motor->Velocity().z < kHeadway) {
    watch.stuck += dt;
    if (watch.stuck > _trace.longestStuck) {
      _trace.longestStuck = watch.stuck;
      if (_trace.longestStuckRacer != watch.record->entityName)
        _trace.longestStuckRacer = watch.record->entityName;
    }
  } else {
    watch.stuck = 0.0f;
  }
}

// Records a crash on the change from not failed to failed. Storing the flag afterwards lets both
// Observe and CatchUp call this in the same frame without a second record.
void RaceTracer::RecordCrash(Watch& watch, const LevelData& level) {
  const bool failed = watch.record->failed;
  const Mossbank::Galeway::Entity* racer = watch.entity.Get();
  if (failed && !watch.failed && racer) {
    CrashRecord crash;
    crash.racer = watch.record->entityName;
    crash.player = watch.record == level.playerEntityData;
    crash.obstacle = CrashCause(*racer);
    crash.progress = watch.record->progress;
    crash.time = level.levelTime;
    _trace.crashes.push_back(std::move(crash));
  }
  watch.failed = failed;
}

// Takes in crashes only; boosts, flights and stuck time are left to OnFrame, as counting them here
// would add a frame's time twice.
void RaceTracer::CatchUp() {
  if (!_level) return;
  for (Watch& watch : _watches)
    if (watch.record) RecordCrash(watch, *_level);
}

// Climbs from the object through its parents to the nearest track section. An object outside any
// section is given by its name alone.
std::string RaceTracer::PlaceOf(const Engine::SceneObject* object) const {
  if (!object) return "nothing";
  const Engine::Transform* at = object->GetTransform();
  const Mossbank::Galeway::TrackSection* section = nullptr;
  while (at && !section) {
    section = at->GetSceneObject()->GetComponent<Mossbank::Galeway::TrackSection>();
    if (!section) at = at->GetParent();
  }
  if (!section) return object->GetName();
  // Stays -1 when there is no builder or the section is no longer in its current list.
  int index = -1;
  if (auto* manager = Mossbank::Galeway::LevelManger::Instance()) {
    if (auto* builder = manager->_sectionBuilder.Get()) {
      const auto& sections = builder->currentSections;
      for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].Get() == section) index = static_cast<int>(i);
    }
  }
  // Clones carry their pool's suffix; the index already tells two copies of one section apart.
  std::string name = section->GetSceneObject()->GetName();
  if (const std::size_t suffix = name.find("(Clone)"); suffix != std::string::npos) name.resize(suffix);
  // Object "Ramp01" in the fourth section "Dunes(Clone)" reads "3:Dunes/Ramp01".
  return std::to_string(index) + ":" + name + "/" + object->GetName();
}

// Infers the cause from what stands nearest, within kCrashReach on the course layers, as the race
// state read here names no obstacle. It is a best guess at the moment of the call, so it must run
// before the racer moves on.
std::string RaceTracer::CrashCause(const Mossbank::Galeway::Entity& racer) const {
  const Mossbank::Galeway::CharacterMotorController* controller = racer.cc.Get();
  const Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (!motor) return "nothing";
  // Raised by the up vector so the sphere is centred on the body, not at the motor's position.
  const Vector3 center = motor->GetTransform()->GetPosition() + motor->CharacterUp();
  std::array<Engine::Collider*, 16> found{};
  // At most 16 colliders fit in the array, and only the first count entries are filled.
  const int count = Engine::Physics::OverlapSphereNonAlloc(center, kCrashReach, found, _courseMask,
                                                           Engine::TriggerQuery::Ignore);
  const Engine::SceneObject* nearest = nullptr;
  float best = Engine::Math::Infinity;
  for (int i = 0; i < count; ++i) {
    const Engine::Collider* collider = found[static_cast<std::size_t>(i)];
    const Engine::SceneObject* object = collider ? collider->GetSceneObject() : nullptr;
    if (!object) continue;
    // Long pieces (fences, ramps) are measured across, the way a racer meets them.
    Vector3 offset = object->GetTransform()->GetPosition() - center;
    // A fence offset by (2, 0, 10) counts as 4 squared instead of 104, and so beats an obstacle 3
    // units away, which counts as 9.
    if (!object->GetName().empty() && (object->GetName().rfind("Fence", 0) == 0 || IsRamp(object)))
      offset.z = 0.0f;
    // Squared distances order the same way as real ones, so no root is needed.
    const float distance = offset.SqrMagnitude();
    if (distance < best) {
      best = distance;
      nearest = object;
    }
  }
  return nearest ? PlaceOf(nearest) : "open ground";
}

}  // namespace GalewayApp
