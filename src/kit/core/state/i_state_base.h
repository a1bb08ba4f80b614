#pragma once
// What a state machine needs of a state, in either kit: its key, its machine, and enable and disable
// steps of the kit's step type.

#include <string>

namespace Tellwick::Kit::Core::detail {

template <class Machine, class Step>
class StateInterface {
 public:
  virtual ~StateInterface() = default;
  virtual const std::string& StateKey() const = 0;
  virtual Machine* StateMachine() const = 0;
  virtual Step EnableState(Machine* stateMachine) = 0;
  virtual Step DisableState() = 0;
};

}  // namespace Tellwick::Kit::Core::detail
