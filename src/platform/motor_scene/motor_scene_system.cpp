/*
 * Keeps an id-sorted list of raw motor pointers and runs each motor's Step when a physics step
 * arrives with a positive delta. Add and Remove may be called from inside a Step, so while
 * _stepping is set the list keeps its length: joiners wait in _joining and leavers become null.
 * OnPhysicsStep settles both once its loop ends. The motors are not owned, so each must be removed
 * before it is destroyed.
 */
#include "platform/motor_scene/motor_scene_system.h"

#include <algorithm>

#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/physics_scene.h"

namespace Engine {

static_assert(PhysicsScene::kSyncOrder < KinematicCharacterMotor::kSystemOrder &&
              KinematicCharacterMotor::kSystemOrder < PhysicsScene::kStepOrder);

MotorSceneSystem::MotorSceneSystem() {
  _motors.reserve(64);
  _joining.reserve(16);
  Runtime::Current().AddSystem(this);
}

MotorSceneSystem::~MotorSceneSystem() {
  // The runtime may already be gone at this point, in which case there is nothing to deregister
  // from.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
}

MotorSceneSystem& MotorSceneSystem::Get() { return Runtime::Current().Service<MotorSceneSystem>(); }

int MotorSceneSystem::Order() const { return KinematicCharacterMotor::kSystemOrder; }

void MotorSceneSystem::Add(KinematicCharacterMotor& motor) {
  if (_stepping) {
    if (std::find(_joining.begin(), _joining.end(), &motor) == _joining.end()) _joining.push_back(&motor);
    return;
  }
  Insert(motor);
}

void MotorSceneSystem::Insert(KinematicCharacterMotor& motor) {
  if (std::find(_motors.begin(), _motors.end(), &motor) != _motors.end()) return;
  // Goes in before the first larger id: 7 joining 2, 5, 9 gives 2, 5, 7, 9.
  const auto at = std::find_if(_motors.begin(), _motors.end(), [&](const KinematicCharacterMotor* m) {
    return m && m->GetInstanceId() > motor.GetInstanceId();
  });
  _motors.insert(at, &motor);
}

void MotorSceneSystem::Remove(KinematicCharacterMotor& motor) {
  // A motor that joins and leaves within one step exists only here; left in place, it would be
  // inserted after the loop.
  std::erase(_joining, &motor);
  const auto it = std::find(_motors.begin(), _motors.end(), &motor);
  if (it == _motors.end()) return;
  if (_stepping) {
    *it = nullptr;
    _hasHoles = true;
  } else {
    _motors.erase(it);
  }
}

int MotorSceneSystem::Count() const {
  const auto n =
      std::count_if(_motors.begin(), _motors.end(), [](const KinematicCharacterMotor* m) { return m; });
  return static_cast<int>(n + static_cast<std::ptrdiff_t>(_joining.size()));
}

void MotorSceneSystem::OnPhysicsStep(float fixedDeltaTime) {
  // Written as a negated test so that NaN is rejected along with zero and negative deltas.
  if (!(fixedDeltaTime > 0.0f)) return;
  _stepping = true;
  // Indexing, not iterators: callbacks may remove motors (leaving holes), never insert here.
  for (std::size_t i = 0; i < _motors.size(); ++i) {
    if (KinematicCharacterMotor* motor = _motors[i]) motor->Step(fixedDeltaTime);
  }
  _stepping = false;
  if (_hasHoles) {
    std::erase(_motors, nullptr);
    _hasHoles = false;
  }
  for (KinematicCharacterMotor* motor : _joining) Insert(*motor);
  _joining.clear();
}

}  // namespace Engine
