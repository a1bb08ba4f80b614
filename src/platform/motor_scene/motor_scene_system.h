#pragma once
// Steps the scene's KinematicCharacterMotors once per physics step, between the physics sync and the
// simulation step, in the order the motors were created (so a race replays the same way whatever
// order its racers were enabled in). One per runtime.

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/runtime.h"

namespace Engine {

class KinematicCharacterMotor;

class MotorSceneSystem final : public RuntimeService, public EngineSystem {
 public:
  MotorSceneSystem();
  ~MotorSceneSystem() override;

  static MotorSceneSystem& Get();

  int Order() const override;
  void OnPhysicsStep(float fixedDeltaTime) override;

  // Motors join when enabled on an active object and leave when that ends. Joining during a step
  // takes effect from the next step; leaving skips the motor at once.
  void Add(KinematicCharacterMotor& motor);
  void Remove(KinematicCharacterMotor& motor);
  int Count() const;

 private:
  void Insert(KinematicCharacterMotor& motor);

  std::vector<KinematicCharacterMotor*> _motors;  // by creation order; null marks a removal mid-step
  std::vector<KinematicCharacterMotor*> _joining;
  bool _stepping = false;
  bool _hasHoles = false;
};

}  // namespace Engine
