#pragma once
// Keeps the publisher SDK's on-screen debugger hidden.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class HidePellamDebugger : public Engine::Behaviour {
  ENGINE_OBJECT(HidePellamDebugger, "Mossbank.Galeway.HidePellamDebugger", Engine::Behaviour)
 public:
  void OnBeforeFirstFrame() override;
};

}  // namespace Mossbank::Galeway
