/*
 * Keeps a list of motors that may change while it is being stepped. Each listed motor's _system
 * points back here, and Add, Remove and the destructor keep both sides in agreement. Removal
 * during a step only nulls the slot, so indices hold until Step erases the holes.
 */
#include "platform/motor/motor_system.h"

#include <algorithm>

#include "platform/motor/character_motor.h"

namespace Engine {

MotorSystem::MotorSystem(int expectedMotors) {
  _motors.reserve(static_cast<std::size_t>(std::max(expectedMotors, 0)));
}

MotorSystem::~MotorSystem() {
  for (CharacterMotor* motor : _motors) {
    if (motor) motor->_system = nullptr;
  }
}

void MotorSystem::Add(CharacterMotor& motor) {
  if (motor._system) motor._system->Remove(motor);
  _motors.push_back(&motor);
  motor._system = this;
}

void MotorSystem::Remove(CharacterMotor& motor) {
  if (motor._system != this) return;
  motor._system = nullptr;
  const auto it = std::find(_motors.begin(), _motors.end(), &motor);
  if (it == _motors.end()) return;
  if (_stepping) {
    *it = nullptr;
    _hasHoles = true;
  } else {
    _motors.erase(it);
  }
}

bool MotorSystem::Contains(const CharacterMotor& motor) const { return motor._system == this; }

int MotorSystem::Count() const {
  return static_cast<int>(
      std::count_if(_motors.begin(), _motors.end(), [](const CharacterMotor* m) { return m; }));
}

void MotorSystem::Step(float deltaTime) {
  // The negated test also turns away NaN.
  if (!(deltaTime > 0.0f)) return;
  _stepping = true;
  // Indexing up to a count taken beforehand survives a push_back that reallocates the vector
  // during a motor's step.
  const std::size_t count = _motors.size();
  for (std::size_t i = 0; i < count; ++i) {
    CharacterMotor* motor = _motors[i];
    if (motor && motor->IsEnabled()) motor->Step(deltaTime);
  }
  _stepping = false;
  if (_hasHoles) {
    std::erase(_motors, nullptr);
    _hasHoles = false;
  }
}

}  // namespace Engine
