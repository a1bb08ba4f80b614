#pragma once
// Starts the social SDK and stops the game's clock while the SDK's own screens cover the game.

#include "platform/core/component.h"

namespace Mossbank::Galeway {

class SocialSdkController : public Engine::Behaviour {
  ENGINE_OBJECT(SocialSdkController, "Mossbank.Galeway.SocialSdkController", Engine::Behaviour)
 public:
  void OnCreate() override;

  void InitCallback();
  void OnHideGame(bool isGameShown);
};

}  // namespace Mossbank::Galeway
