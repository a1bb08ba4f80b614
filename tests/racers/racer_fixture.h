#pragma once
// A small racing world for the racers' tests: a runtime with the shared hub and a fresh level, a
// flat box ground, boxes as obstacles, and racers built the way templates build them (motor plus
// controller, configured before they come alive). Every frame is one physics step of 0.02 s.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "platform/math/quaternion.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "race/level_data.h"
#include "racers/character_motor_controller.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway::Testing {

class RacerFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr int kRacerLayer = 8;
  static constexpr int kObstacleLayer = 9;

  struct Racer {
    Engine::SceneObject* object = nullptr;
    Engine::KinematicCharacterMotor* motor = nullptr;
    CharacterMotorController* cc = nullptr;
  };

  RacerFixture() {
    GameData::instance.Reset();
    data = GameData::Create();
    GameData::instance = data;
    data->levelData = std::make_shared<LevelData>();
  }
  ~RacerFixture() override { GameData::instance.Reset(); }

  LevelData& Level() { return *data->levelData; }

  // A box whose top face is at y = 0, reaching far along z.
  Engine::SceneObject* FlatGround() { return Box("ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 400.0f}); }

  Engine::SceneObject* Box(const char* name, Engine::Vector3 center, Engine::Vector3 size, int layer = 0,
                           Engine::Quaternion rotation = Engine::Quaternion::Identity) {
    auto* go = Engine::SceneObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPositionAndRotation(center, rotation);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->size = size;
    box->RefreshShape();
    return go;
  }

  // A racer at position, set up inactive and activated once configure has run.
  Racer MakeRacer(Engine::Vector3 position, Engine::Quaternion rotation = Engine::Quaternion::Identity,
                  const std::function<void(Racer&)>& configure = {}, const char* name = "racer") {
    Racer racer;
    racer.object = Engine::SceneObject::Create(name);
    racer.object->SetActive(false);
    racer.object->SetLayer(kRacerLayer);
    racer.object->GetTransform()->SetPositionAndRotation(position, rotation);
    racer.motor = racer.object->AddComponent<Engine::KinematicCharacterMotor>();
    racer.cc = racer.object->AddComponent<CharacterMotorController>();
    racer.cc->Motor = racer.motor;
    if (configure) configure(racer);
    racer.object->SetActive(true);
    return racer;
  }

  // A racer standing still on the flat ground, settled for a few steps.
  Racer GroundedRacer(const std::function<void(Racer&)>& configure = {}) {
    Racer racer = MakeRacer({0.0f, 0.02f, 0.0f}, Engine::Quaternion::Identity, configure);
    Step(3);
    EXPECT_TRUE(racer.motor->GroundingStatus().isStableOnGround);
    return racer;
  }

  static PlayerCharacterInputs Forward(float forward, float right = 0.0f) {
    PlayerCharacterInputs inputs;
    inputs.MoveAxisForward = forward;
    inputs.MoveAxisRight = right;
    return inputs;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.RunFrame(kStep);
  }

  // Steps, handing the controller the same input before each, like a racer's owner does per frame.
  void Drive(const Racer& racer, const PlayerCharacterInputs& inputs, int frames) {
    for (int i = 0; i < frames; ++i) {
      racer.cc->SetInputs(inputs);
      Step();
    }
  }

  Engine::Runtime runtime;
  Engine::CaptureLogSink log;
  GameData* data = nullptr;
};

}  // namespace Mossbank::Galeway::Testing
