#pragma once
// What the older kit's state machine needs of a state: its key, its machine, and enable and disable
// steps that run as frame-driven routines.

#include <string>

#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

class StateMachine;

class IState {
 public:
  virtual ~IState() = default;
  virtual const std::string& StateKey() const = 0;
  virtual class StateMachine* StateMachine() const = 0;
  virtual Engine::Routine EnableState(class StateMachine* stateMachine) = 0;
  virtual Engine::Routine DisableState() = 0;
};

}  // namespace Tellwick::Kit::Core
