#pragma once
// Publishes the camera brain on its own object as the hub's camera brain each time it is enabled;
// the brain enabled last wins.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class RegisterCameraBrain : public Engine::Behaviour {
  ENGINE_OBJECT(RegisterCameraBrain, "Mossbank.Galeway.RegisterCameraBrain", Engine::Behaviour)
 public:
  void OnEnabled() override;
};

}  // namespace Mossbank::Galeway
