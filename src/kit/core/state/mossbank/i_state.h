#pragma once
// What a state machine needs of a state: its key, its machine, and awaitable enable and disable steps.

#include <string>

#include "platform/core/task.h"

namespace Mossbank::Kit::Core {

class StateMachine;

class IState {
 public:
  virtual ~IState() = default;
  virtual const std::string& StateKey() const = 0;
  virtual class StateMachine* StateMachine() const = 0;
  virtual Engine::Task<> EnableState(class StateMachine* stateMachine) { return Engine::Task<>::Completed(); }
  virtual Engine::Task<> DisableState() { return Engine::Task<>::Completed(); }
};

}  // namespace Mossbank::Kit::Core
