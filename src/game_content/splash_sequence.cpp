/*
 * Adds up frame deltas until the duration is reached, then tells the controller.
 */
#include "game_content/splash_sequence.h"

#include "platform/core/time.h"

namespace Mossbank::Galeway {

void SplashSequence::OnFrame() {
  Behaviour::OnFrame();
  if (_completed) return;
  _elapsed += Engine::Time::DeltaTime();
  if (_elapsed < duration) return;
  // Set with or without a controller, so the sequence ends either way.
  _completed = true;
  if (SplashScreenController* target = controller.Get()) target->OnCompleted();
}

}  // namespace Mossbank::Galeway
