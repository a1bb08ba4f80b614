/*
 * Steers a computer-driven racer by feeding its motor controller the same kind of inputs a player
 * character takes. Once the level has started, each frame picks or keeps a lane, casts four sphere
 * probes ahead of the motor, and turns their results into a sideways target that the input eases
 * toward. Obstacles take priority over the lane, and forward input lasts until the racer's
 * progress in the standings reaches 1. The probes share one origin and one hit buffer, so the
 * origin must be set before the first probe and each result read before the next.
 */
#include "ai/ai_entity.h"

#include <cmath>

#include "kit/core/utils/mossbank/utils.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

using Engine::Vector3;

namespace {

constexpr const char* kTerrainTag = "Terrain";
// Hits whose normal meets gravity at a dot below this are floors (within 60 degrees of up).
constexpr float kFloorDot = -0.5f;
// Within this many units of the lane the racer stops drifting.
constexpr float kLaneTolerance = 3.0f;
// Local directions of the diagonal probes, about 26.6 degrees off the facing.
constexpr Vector3 kLeftDiagonal{-0.5f, 0.0f, 1.0f};
constexpr Vector3 kRightDiagonal{0.5f, 0.0f, 1.0f};

RaceStandings* CurrentLevel() { return RaceStandings::Current(); }

}  // namespace

// The quoted names are the keys the fields are known by, so renaming a member need not change its
// key. The hit buffer, the probe list and the remembered standings slot are left undeclared.
void AiEntity::DeclareFields(Engine::Fields<AiEntity>& f) {
  f.Add("entity", &AiEntity::entity);
  f.Add("radius", &AiEntity::radius);
  f.Add("distance", &AiEntity::distance);
  f.Add("hitCheckMask", &AiEntity::hitCheckMask);
  f.Add("numHitsTemp", &AiEntity::numHitsTemp);
  f.Add("origin", &AiEntity::origin);
  f.Add("idealXPos", &AiEntity::idealXPos);
  f.Add("nextIdealXPosChangedTime", &AiEntity::nextIdealXPosChangedTime);
  f.Add("reactionTurnSpeed", &AiEntity::reactionTurnSpeed);
  f.Add("thisEntity", &AiEntity::thisEntity);
  f.Add("lastXInput", &AiEntity::lastXInput);
  f.Add("skinMaterials", &AiEntity::skinMaterials);
  f.Add("hairMaterials", &AiEntity::hairMaterials);
  f.Add("shirtMaterials", &AiEntity::shirtMaterials);
  f.Add("pantsMaterials", &AiEntity::pantsMaterials);
  f.Add("shoesMaterials", &AiEntity::shoesMaterials);
  f.Add("_renderer", &AiEntity::_renderer);
  f.Add("drawGizmos", &AiEntity::drawGizmos);
  f.Add("color", &AiEntity::color);
}

void AiEntity::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  hitsTemp.fill({});
  // Four probes a frame: room for them up front keeps the frame free of allocations.
  hitChecks.reserve(4);
  const Entity* racer = entity.Get();
  // Probes compare this id with what they hit, so the racer does not dodge its own collider.
  // Without a linked entity, the id is that of this component's own object.
  thisEntity = (racer ? racer->GetSceneObject() : GetSceneObject())->GetInstanceId();
  idealXPos = GetTransform()->GetPosition().x;
  // This is compared with the level time, so the racer keeps to its starting X for at least the
  // first 5 units of it.
  nextIdealXPosChangedTime = Engine::Random::Global().Range(5.0f, 8.0f);
  SetMaterials();
}

void AiEntity::SetMaterials() {
  Engine::Renderer* body = _renderer.Get();
  if (!body) return;
  // This is a copy: the picks below reach the renderer only through SetMaterials at the end, and
  // slots beyond the five named ones keep their materials.
  std::vector<Engine::Ref<Engine::Material>> list = body->Materials();
  if (static_cast<int>(list.size()) < kMaterialSlots) {
    Engine::Log::Error(this, "Body renderer of {0} has {1} material slots, {2} needed.",
                       GetSceneObject()->GetName(), static_cast<int>(list.size()), kMaterialSlots);
    return;
  }
  list[kSkinSlot] = Kit::Core::Utils::GetRandom(skinMaterials);
  list[kShirtSlot] = Kit::Core::Utils::GetRandom(shirtMaterials);
  list[kPantsSlot] = Kit::Core::Utils::GetRandom(pantsMaterials);
  list[kShoesSlot] = Kit::Core::Utils::GetRandom(shoesMaterials);
  list[kHairSlot] = Kit::Core::Utils::GetRandom(hairMaterials);
  body->SetMaterials(list);
}

// Casts one sphere from the shared origin and reports whether anything but terrain, floors and the
// racer itself is in the way. Each result is also appended to hitChecks, which Steer clears every
// frame.
AiEntity::HitCheckResult AiEntity::Check(Vector3 direction) {
  HitCheckResult result;
  result.origin = origin;
  result.direction = direction;
  result.distance = distance;
  result.radius = radius;

  numHitsTemp =
      Engine::Physics::SphereCastNonAlloc(origin, radius, direction, hitsTemp, distance, hitCheckMask);
  const CharacterMotorController* controller = entity ? entity->cc.Get() : nullptr;
  const Vector3 gravity = (controller ? controller->NormalGravity : Vector3::Down).Normalized();
  // Only the first numHitsTemp entries belong to this cast; those after them may be left from an
  // earlier probe.
  for (int i = 0; i < numHitsTemp; ++i) {
    const Engine::PhysicsHit& hit = hitsTemp[static_cast<std::size_t>(i)];
    const Engine::SceneObject* object = hit.collider ? hit.collider->GetSceneObject() : nullptr;
    if (!object) continue;
    if (object->HasTag(kTerrainTag)) continue;
    if (object->GetInstanceId() == thisEntity) continue;
    // With gravity straight down, level ground gives -1 and is passed over, a vertical wall gives
    // 0 and counts as an obstacle, and a slope of exactly 60 degrees gives -0.5 and counts too.
    result.dot = Vector3::Dot(gravity, hit.normal);
    result.normal = hit.normal;
    if (result.dot >= kFloorDot) {
      result.bestHit = hit;
      result.didHit = true;
    }
  }

  result.endPos = origin + direction * distance;
  hitChecks.push_back(result);
  return result;
}

// Returns null when the racer has no entry. The pointer refers to a record the standings hold, so
// it is used within the frame and not kept.
const EntityLevelData* AiEntity::OwnStandingsEntry(const RaceStandings& level) {
  // The standings are re-sorted every frame, but a racer moves only a few places at a time: the
  // search starts where its entry was last frame, so a large field costs no scan per racer.
  const auto& list = level.entityLevelDatas;
  const std::size_t count = list.size();
  if (_standingsSlot >= count) _standingsSlot = 0;
  const Entity* own = entity.Get();
  for (std::size_t step = 0; step < count; ++step) {
    // Looks outward on both sides: from slot 1 of 4 it visits 1, 2, 0 and 3. Below zero the
    // unsigned subtraction wraps to a huge number, which the bounds test then skips.
    for (const std::size_t at : {_standingsSlot + step, _standingsSlot - step}) {
      if (at >= count) continue;
      const auto& record = list[at];
      if (record && record->entity.Get() == own) {
        _standingsSlot = at;
        return record.get();
      }
    }
  }
  return nullptr;
}

// Until the level starts, or while the controller or motor is absent, it returns early and sends
// no inputs.
void AiEntity::Steer() {
  RaceStandings* level = CurrentLevel();
  if (!level || !level->levelStarted) return;
  CharacterMotorController* controller = entity ? entity->cc.Get() : nullptr;
  Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (!motor) return;
  const Engine::Transform* motorTransform = motor->GetTransform();
  const float x = motorTransform->GetPosition().x;

  if (level->levelTime > nextIdealXPosChangedTime) {
    // The new lane is measured from where the racer is now, not from the old lane, so lanes can
    // wander across the track over time.
    idealXPos = x + Engine::Random::Global().Range(-5.0f, 6.0f);
    nextIdealXPosChangedTime = level->levelTime + Engine::Random::Global().Range(3.0f, 6.0f);
  }

  hitChecks.clear();
  origin = motorTransform->GetPosition() + motor->CharacterUp();

  const Vector3 forward = motor->CharacterForward();
  // The first probe runs level and the second along the true facing; the two differ when the
  // character is pitched, as on a slope.
  const HitCheckResult ahead = Check(Vector3::ProjectOnPlane(forward, Vector3::Up).Normalized());
  const HitCheckResult facing = Check(forward);
  const HitCheckResult left = Check(motorTransform->TransformDirection(kLeftDiagonal).Normalized());
  const HitCheckResult right = Check(motorTransform->TransformDirection(kRightDiagonal).Normalized());

  float target = 0.0f;
  if (!ahead.didHit && !facing.didHit) {
    const float d = idealXPos - x;
    // The dead zone stops the racer weaving about its lane: 2.5 units off gives no sideways input,
    // 4 units off gives a full one.
    if (std::fabs(d) > kLaneTolerance) target = d > 0.0f ? 1.0f : -1.0f;
  } else if (left.didHit) {
    target = 1.0f;
  } else if (right.didHit) {
    target = -1.0f;
  } else {
    target = 1.0f;  // straight ahead with both diagonals clear: pass toward larger X
  }
  // At a frame time of 0.02 and a turn speed of 5 the input covers a tenth of the gap each frame:
  // 0, 0.1, 0.19 toward 1. The clamp keeps a long frame from overshooting the target.
  lastXInput = Engine::Math::Lerp(lastXInput, target,
                                  Engine::Math::Clamp01(Engine::Time::DeltaTime() * reactionTurnSpeed));

  const EntityLevelData* record = OwnStandingsEntry(*level);
  // A racer not found in the standings counts as having made no progress, so it keeps running.
  const float progress = record ? record->progress : 0.0f;

  PlayerCharacterInputs inputs;
  inputs.MoveAxisForward = progress < 1.0f ? 1.0f : 0.0f;
  inputs.MoveAxisRight = lastXInput;
  controller->SetInputs(inputs);
}

void AiEntity::OnFrame() {
  Behaviour::OnFrame();
  Steer();
}

}  // namespace Mossbank::Galeway
