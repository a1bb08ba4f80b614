/*
 * Works in two phases: it spawns the computer racers at level start and then tends them each
 * frame. At the start, one of the start-position methods turns slots relative to the player into
 * ground points in startPositions, and SetAiEntities then spawns a racer for each point, so the
 * player must exist and the list be filled before it runs. During the race, OnFrame reads the
 * current RaceStandings, adjusts the controllers' speed limits and, at intervals, puts failed
 * racers back in play by changing their records in place.
 */
#include "ai/ai_manager.h"

#include <algorithm>

#include "ai/ai_entity.h"
#include "kit/core/pool/mossbank/pool_manager.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "kit/core/utils/mossbank/utils.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/scalar_math.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/physics_scene.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

using Engine::Vector3;

namespace {

constexpr float kSlotSpacing = 4.0f;       // along the track, between consecutive slots
constexpr float kSlotSideOffset = 4.0f;    // left or right of the player's line
constexpr float kReviveBehind = 10.0f;     // distance behind the player a revived racer starts at
constexpr float kSpeedFollowRate = 0.33f;  // per second

// Null when the entity is not alive or has no controller, so callers need a single test.
CharacterMotorController* ControllerOf(const Entity* entity) {
  return Engine::IsAlive(entity) ? entity->cc.Get() : nullptr;
}

}  // namespace

RaceStandings* AiManager::levelData() const { return RaceStandings::Current(); }

Entity* AiManager::player() const {
  RaceStandings* level = levelData();
  return level ? level->playerEntity() : nullptr;
}

void AiManager::OnCreate() {
  Kit::Core::SingletonMb<AiManager>::OnCreate();
  // Authored values that make no race are named with their file and replaced by the default.
  const Engine::Scene* scene = GetSceneObject()->GetScene();
  // Without a scene, or with an empty scene path, the message starts at the object's name.
  const std::string where = (scene && !scene->Path().empty() ? scene->Path() + ": " : std::string()) +
                            GetSceneObject()->GetName() + ": ";
  // A value out of range is replaced, not clamped: 65 becomes 7, not 64. Zero is valid and gives a
  // race without computer racers.
  if (numAi < 0 || numAi > kMaxNumAi) {
    Engine::Log::Warning(this, "{0}numAi is {1}, expected 0 to {2}; the default {3} is used", where, numAi,
                         kMaxNumAi, kDefaultNumAi);
    numAi = kDefaultNumAi;
  }
}

void AiManager::AddStartPosition(Vector3 origin, int slot) {
  Engine::PhysicsHit hit;
  // A miss adds no point, so startPositions can be shorter than numAi and its indices need not
  // match the slot numbers.
  if (Engine::Physics::Raycast(origin, Vector3::Down, hit)) {
    startPositions.push_back(hit.point);
    return;
  }
  Engine::Log::Warning(this, "No ground below AI start slot {0}; no racer starts there.", slot);
}

void AiManager::SetStartPositionsF1() {
  // Cleared before the player is looked up, so without a player the list is empty and
  // SetAiEntities spawns nobody.
  startPositions.clear();
  Entity* racer = player();
  if (!racer) return;
  const Vector3 base = racer->GetTransform()->GetPosition();
  if (startColumns > 1) {
    const float width = 2.0f * (courseHalfWidth > 0.0f ? courseHalfWidth : kSlotSideOffset);
    const float spacing = width / static_cast<float>(startColumns);
    for (int i = 1; i <= numAi; ++i) {
      // Each racer stands in the middle of its column, measured from world x = 0 and not from the
      // player. With startColumns 4 and courseHalfWidth 8, spacing is 4 and the columns lie at -6,
      // -2, 2 and 6; racer 5 gets column 0 of row 2, 8 units ahead.
      const int column = (i - 1) % startColumns;
      const int row = (i - 1) / startColumns + 1;
      const float x = (static_cast<float>(column) + 0.5f) * spacing - 0.5f * width;
      AddStartPosition(Vector3{x, base.y, base.z + kSlotSpacing * static_cast<float>(row)}, i);
    }
    return;
  }
  // Racer 1 stands at x - 4, z + 4 from the player and racer 2 at x + 4, z + 8.
  for (int i = 1; i <= numAi; ++i) {
    const float side = i % 2 == 1 ? -kSlotSideOffset : kSlotSideOffset;
    AddStartPosition(base + Vector3{side, 0.0f, kSlotSpacing * static_cast<float>(i)}, i);
  }
}

void AiManager::SetStartPositionsOnTrack() {
  Entity* racer = player();
  if (!racer) return;
  const Vector3 base = racer->GetTransform()->GetPosition();
  // Counting from 0 puts the first slot level with the player, on the opposite side to the other
  // layout's first: the offsets are (4, 0), (-4, 4) and (4, 8) in x and z.
  for (int i = 0; i < numAi && i <= 2; ++i) {
    const float side = i % 2 == 0 ? kSlotSideOffset : -kSlotSideOffset;
    AddStartPosition(base + Vector3{side, 0.0f, kSlotSpacing * static_cast<float>(i)}, i);
  }
}

void AiManager::SetAiEntities() {
  std::vector<Engine::Component*> found;
  Engine::Runtime::Current().FindAllOfType(AiEntity::StaticType(), found);
  // The owners are gathered as refs before the first is destroyed, so the loop below can skip an
  // object that is gone by the time its turn comes.
  std::vector<Engine::Ref<Engine::SceneObject>> stale;
  for (Engine::Component* steering : found) stale.emplace_back(steering->GetSceneObject());
  for (const auto& object : stale)
    if (object) Engine::DestroyImmediate(object.Get());

  for (const Vector3& point : startPositions) {
    Entity* racer = GetAiEntity();
    if (!racer) continue;
    // Placed before it is activated, so the racer starts running at its slot and not where the
    // pool left it.
    racer->GetTransform()->SetPositionAndRotation(point, Engine::Quaternion::Identity);
    racer->GetSceneObject()->SetActive(true);
  }
}

Entity* AiManager::GetAiEntity() {
  Engine::SceneObject* original = Kit::Core::Utils::GetRandom(aiTemplates).Get();
  if (!original) return nullptr;
  Entity* racer = Kit::Core::PoolManager::Instance()->Get<Entity>(original, false);
  // The callback runs before the caller has placed the racer, so it must not rely on the racer's
  // position.
  if (racer && addEntity) addEntity(racer);
  return racer;
}

void AiManager::Rubberbanding() {
  RaceStandings* level = levelData();
  if (!level || !level->isPlaying || !level->playerEntityData) return;
  const CharacterMotorController* playerController = ControllerOf(level->playerEntity());
  if (!playerController) return;
  const float p = level->playerEntityData->progress;
  const float P = playerController->MaxStableMoveSpeed;
  // The clamp keeps a very long frame from carrying a speed past its target.
  const float follow = Engine::Math::Clamp01(Engine::Time::DeltaTime() * kSpeedFollowRate);
  // Records marked failed are not skipped, so a fallen racer's limits go on following the
  // player's.
  for (const auto& record : level->entityLevelDatas) {
    if (!record || record == level->playerEntityData) continue;
    CharacterMotorController* controller = ControllerOf(record->entity.Get());
    if (!controller) continue;
    const float q = record->progress;
    if (q == p) continue;
    // With the player's limit at 20, a racer ahead is drawn to 15 and one behind to 25, or to 18
    // once the player has done 80 percent. At 1/60 s a frame, follow is 0.0055, so a racer at 20
    // heading for 15 loses 0.0275 in that frame. Equal progress leaves the speed alone.
    const float target = q > p ? P * 0.75f : (p >= 0.8f ? P * 0.9f : P * 1.25f);
    const float S = controller->MaxStableMoveSpeed;
    const float speed = S + (target - S) * follow;
    controller->MaxStableMoveSpeed = speed;
    controller->MaxAirMoveSpeed = speed;
  }
}

void AiManager::CheckRevivals() {
  RaceStandings* level = levelData();
  if (!level) return;
  if (!(level->levelTime - lastCheckTime > kRevivalInterval)) return;
  // Stored before the player is tested, so a check dropped because the player is down is not made
  // up until another interval has passed.
  lastCheckTime = level->levelTime;

  const auto& playerRecord = level->playerEntityData;
  Entity* racer = level->playerEntity();
  const CharacterMotorController* playerController = ControllerOf(racer);
  if (!playerRecord || playerRecord->failed || !playerController || !playerController->Motor) return;
  const Vector3 revivePoint =
      racer->GetTransform()->GetPosition() - playerController->Motor->CharacterForward() * kReviveBehind;

  // Racers revived together stand in a row across the course, centred on the point behind the
  // player, so none starts inside another.
  int count = 0;
  // This condition must match the skips of the loop below, or the row would be centred for the
  // wrong number of racers.
  for (const auto& record : level->entityLevelDatas)
    if (record && record != playerRecord && record->failed && record->entity.Get()) ++count;
  if (count == 0) return;
  const float rowHalf = reviveSpacing * static_cast<float>(count - 1) * 0.5f;
  float firstX = revivePoint.x - rowHalf;
  if (courseHalfWidth > 0.0f) {
    // The centre of the row is clamped so that its ends stay on the course. With three racers,
    // spacing 3, half width 8 and the player at x = 7, rowHalf is 3 and room 5, so they stand at
    // 2, 5 and 8. A row wider than the course gets room 0 and is centred on x = 0.
    const float room = std::max(courseHalfWidth - rowHalf, 0.0f);
    firstX = Engine::Math::Clamp(revivePoint.x, -room, room) - rowHalf;
  }

  int slot = 0;
  for (const auto& record : level->entityLevelDatas) {
    if (!record || record == playerRecord || !record->failed) continue;
    Entity* fallen = record->entity.Get();
    if (!fallen) continue;
    if (Kit::Core::RagdollController* ragdoll = fallen->ragdollController.Get()) ragdoll->IsRagdoll(false);
    Engine::SceneObject* object = fallen->GetSceneObject();
    // The racer is moved while inactive and its failed mark cleared before it is activated again,
    // so whatever runs on activation finds the new position and a record back in the race.
    object->SetActive(false);
    Vector3 point = revivePoint;
    point.x = firstX + reviveSpacing * static_cast<float>(slot++);
    fallen->GetTransform()->SetPosition(point);
    record->failed = false;
    object->SetActive(true);
  }
}

void AiManager::OnFrame() {
  Super::OnFrame();
  Rubberbanding();
  CheckRevivals();
}

}  // namespace Mossbank::Galeway
