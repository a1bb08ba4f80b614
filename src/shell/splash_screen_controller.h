#pragma once
// Reports the end of the splash sequence to the hub; the sequence's timeline calls OnCompleted.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/placeholders/timeline_player.h"

namespace Mossbank::Galeway {

class SplashScreenController : public Engine::Behaviour {
  ENGINE_OBJECT(SplashScreenController, "Mossbank.Galeway.SplashScreenController", Engine::Behaviour)
 public:
  // Plays the splash sequence.
  Engine::Ref<Engine::TimelinePlayer> director;

  static void DeclareFields(Engine::Fields<SplashScreenController>& f) {
    f.Add("director", &SplashScreenController::director);
  }

  void OnCompleted();
};

}  // namespace Mossbank::Galeway
