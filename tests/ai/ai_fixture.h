#pragma once
// A small race world for the AI's tests: a runtime with a seeded random stream, the shared hub with
// a fresh level, a flat ground on the terrain layer, and builders for racers and obstacle boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/ai_entity.h"
#include "ai/ai_manager.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/math/random.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/rigid_body.h"
#include "race/level_data.h"
#include "racers/character_motor_controller.h"
#include "racers/entity.h"
#include "racers/entity_level_data.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway::Testing {

using Engine::SceneObject;
using Engine::Vector3;

inline constexpr int kTerrainLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kRacerLayer = 10;

inline void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 5e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class AiFixture : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Engine::Random::Global().InitState(20261223);
    runtime = std::make_unique<Engine::Runtime>();
    hub = GameData::Create();
    GameData::instance = hub;
    hub->levelData = std::make_shared<LevelData>();
    level = hub->levelData.get();
  }

  void TearDown() override {
    runtime.reset();
    GameData::instance.Reset();
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) runtime->RunFrame(kFrame);
  }

  SceneObject* Box(const std::string& name, Vector3 center, Vector3 size, int layer,
                   Engine::Quaternion rotation = Engine::Quaternion::Identity) {
    SceneObject* box = SceneObject::Create(name);
    box->SetLayer(layer);
    box->GetTransform()->SetPositionAndRotation(center, rotation);
    box->AddComponent<Engine::BoxCollider>()->size = size;
    box->GetComponent<Engine::BoxCollider>()->RefreshShape();
    return box;
  }

  // Flat ground with its top at y = 0, tagged and layered as terrain.
  SceneObject* Ground(float zMin = -100.0f, float zMax = 300.0f) {
    SceneObject* ground =
        Box("Ground", {0.0f, -0.5f, (zMin + zMax) * 0.5f}, {80.0f, 1.0f, zMax - zMin}, kTerrainLayer);
    ground->SetTag("Terrain");
    return ground;
  }

  // A racer with motor, controller and Entity; AI racers also get steering that probes the
  // obstacle layer. Under a parent the racer is a template-like child and keeps its parent's state.
  Entity* Racer(const std::string& name, Vector3 position, bool ai, Engine::Transform* parent = nullptr) {
    SceneObject* object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
    object->SetActive(false);  // every reference is in place before the first hooks run
    object->SetLayer(kRacerLayer);
    object->GetTransform()->SetPosition(position);
    auto* motor = object->AddComponent<Engine::KinematicCharacterMotor>();
    auto* controller = object->AddComponent<CharacterMotorController>();
    controller->Motor = motor;
    auto* entity = object->AddComponent<Entity>();
    entity->cc = controller;
    if (ai) {
      auto* steering = object->AddComponent<AiEntity>();
      steering->entity = entity;
      steering->hitCheckMask = Engine::LayerMask::Of(kObstacleLayer);
    }
    object->SetActive(true);
    return entity;
  }

  // A one-body ragdoll whose root body hangs below the racer's root.
  Kit::Core::RagdollController* AddRagdoll(Entity* racer) {
    SceneObject* object = racer->GetSceneObject();
    const bool active = object->IsActiveSelf();
    object->SetActive(false);
    SceneObject* hips = SceneObject::Create("Hips", object->GetTransform());
    hips->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* hipsCollider = hips->AddComponent<Engine::BoxCollider>();
    hipsCollider->size = {0.4f, 0.4f, 0.4f};
    auto* hipsBody = hips->AddComponent<Engine::RigidBody>();
    hipsBody->isKinematic = true;
    auto* ragdoll = object->AddComponent<Kit::Core::RagdollController>();
    ragdoll->baseTransform = object->GetTransform();
    ragdoll->rigidbodies.emplace_back(hipsBody);
    ragdoll->colliders.emplace_back(hipsCollider);
    racer->ragdollController = ragdoll;
    object->SetActive(active);
    return ragdoll;
  }

  std::shared_ptr<EntityLevelData> Register(Entity* racer, float progress = 0.0f) {
    auto record = std::make_shared<EntityLevelData>(racer);
    record->progress = progress;
    level->entityLevelDatas.push_back(record);
    return record;
  }

  std::shared_ptr<EntityLevelData> RegisterPlayer(Entity* racer, float progress = 0.0f) {
    auto record = Register(racer, progress);
    level->playerEntityData = record;
    return record;
  }

  Engine::CaptureLogSink log;
  std::unique_ptr<Engine::Runtime> runtime;
  GameData* hub = nullptr;
  LevelData* level = nullptr;
};

}  // namespace Mossbank::Galeway::Testing
