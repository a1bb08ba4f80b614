/*
 * Starts each effect as a routine and keeps its handle, so a subclass can stop it and supply its
 * own routine bodies.
 */
#include "kit/core/effects/async_effect.h"

namespace Tellwick::Kit::Core {

void AsyncEffect::PlayEffect() { _play = StartRoutine(PlayRoutine()); }

void AsyncEffect::UndoEffect() { _undo = StartRoutine(UndoRoutine()); }

Engine::Routine AsyncEffect::PlayRoutine() { co_await Engine::NextFrame(); }

Engine::Routine AsyncEffect::UndoRoutine() { co_await Engine::NextFrame(); }

}  // namespace Tellwick::Kit::Core
