#pragma once
// Starts the analytics SDK when its object is created.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class AnalyticsSdkController : public Engine::Behaviour {
  ENGINE_OBJECT(AnalyticsSdkController, "Mossbank.Galeway.AnalyticsSdkController", Engine::Behaviour)
 public:
  void OnCreate() override;
};

}  // namespace Mossbank::Galeway
