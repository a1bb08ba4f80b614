/*
 * Both steps need their co_return: it makes the empty bodies coroutines.
 */
#include "kit/core/state/empty_state.h"

namespace Tellwick::Kit::Core {

Engine::Routine EmptyState::_EnableState() { co_return; }

Engine::Routine EmptyState::_DisableState() { co_return; }

}  // namespace Tellwick::Kit::Core
