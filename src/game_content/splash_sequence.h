#pragma once
// The splash sequence: plays for a fixed span of scaled game time, then reports its end to the
// splash screen controller, once. Stands where a timeline would call OnCompleted at its last frame.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "shell/splash_screen_controller.h"

namespace Mossbank::Galeway {

class SplashSequence final : public Engine::Behaviour {
  ENGINE_OBJECT(SplashSequence, "Mossbank.Galeway.SplashSequence", Engine::Behaviour)
 public:
  float duration = 1.5f;  // seconds of scaled game time
  Engine::Ref<SplashScreenController> controller;

  static void DeclareFields(Engine::Fields<SplashSequence>& f) {
    f.Add("duration", &SplashSequence::duration);
    f.Add("controller", &SplashSequence::controller);
  }

  float Elapsed() const { return _elapsed; }
  bool Completed() const { return _completed; }

  void OnFrame() override;

 private:
  float _elapsed = 0.0f;
  bool _completed = false;
};

}  // namespace Mossbank::Galeway
