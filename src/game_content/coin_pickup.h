#pragma once
// A coin on the course: the player's racer running through it collects it (the level's coin count
// goes up) and the coin disappears. Other racers run through it without taking it.

#include "platform/core/component.h"

namespace Engine {
class Collider;
}

namespace Mossbank::Galeway {

class CoinPickup final : public Engine::Behaviour {
  ENGINE_OBJECT(CoinPickup, "Mossbank.Galeway.CoinPickup", Engine::Behaviour)
 public:
  void OnTriggerContactBegin(Engine::Collider& other) override;
};

}  // namespace Mossbank::Galeway
