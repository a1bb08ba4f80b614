#pragma once
// Starts the attribution SDK with this build's app token, on a scene object of its own.

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace Mossbank::Galeway {

class AttributionController : public Engine::Behaviour {
  ENGINE_OBJECT(AttributionController, "Mossbank.Galeway.AttributionController", Engine::Behaviour)
 public:
  // Empty in the scene data: the build's attribution app tokens are used.
  std::string androidToken;
  std::string iosToken;

  static void DeclareFields(Engine::Fields<AttributionController>& f) {
    f.Add("androidToken", &AttributionController::androidToken);
    f.Add("iosToken", &AttributionController::iosToken);
  }

  void OnBeforeFirstFrame() override;
};

}  // namespace Mossbank::Galeway
