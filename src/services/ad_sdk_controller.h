#pragma once
// Starts the ad mediation SDK when its object is created, without waiting for it.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class AdSdkController : public Engine::Behaviour {
  ENGINE_OBJECT(AdSdkController, "Mossbank.Galeway.AdSdkController", Engine::Behaviour)
 public:
  void OnCreate() override;
};

}  // namespace Mossbank::Galeway
