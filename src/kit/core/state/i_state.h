#pragma once
// What the older kit's state machine needs of a state; its steps are frame-driven routines and have
// no default bodies.

#include "kit/core/state/i_state_base.h"
#include "platform/core/routine.h"

namespace Tellwick::Kit::Core {

class StateMachine;

using IState = detail::StateInterface<StateMachine, Engine::Routine>;

}  // namespace Tellwick::Kit::Core
