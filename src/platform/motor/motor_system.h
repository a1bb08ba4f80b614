#pragma once
// Steps every enabled CharacterMotor once per physics step, in registration order.

#include <vector>

namespace Engine {

class CharacterMotor;

class MotorSystem {
 public:
  explicit MotorSystem(int expectedMotors = 64);
  ~MotorSystem();
  MotorSystem(const MotorSystem&) = delete;
  MotorSystem& operator=(const MotorSystem&) = delete;

  // Appends the motor (it steps after every motor added before it). A motor belongs to at most one
  // system; adding it again, here or elsewhere, moves it to the end of this one. Not owned: a motor
  // leaves its system when destroyed.
  void Add(CharacterMotor& motor);
  void Remove(CharacterMotor& motor);
  bool Contains(const CharacterMotor& motor) const;
  int Count() const;

  // Steps the enabled motors. Motors added during the step wait for the next one; motors removed
  // during it are skipped from then on. deltaTime <= 0 does nothing.
  void Step(float deltaTime);

 private:
  std::vector<CharacterMotor*> _motors;  // null marks a slot removed during a step
  bool _stepping = false;
  bool _hasHoles = false;
};

}  // namespace Engine
