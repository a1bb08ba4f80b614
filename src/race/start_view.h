#pragma once
// Marks the start view's object, the screen shown before the player's first press.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class StartView final : public Engine::Behaviour {
  ENGINE_OBJECT(StartView, "Mossbank.Galeway.StartView", Engine::Behaviour)
};

}  // namespace Mossbank::Galeway
