/*
 * Gives both routines empty bodies, so a subclass can override just one.
 */
#include "kit/core/effects/effect.h"

namespace Tellwick::Kit::Core {

Engine::Routine Effect::_PlayEffect() { co_return; }

Engine::Routine Effect::Undo() { co_return; }

}  // namespace Tellwick::Kit::Core
