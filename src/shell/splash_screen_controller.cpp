/*
 * Passes the splash's end to the hub; without a hub, nothing happens.
 */
#include "shell/splash_screen_controller.h"

#include "shell/game_data.h"

namespace Mossbank::Galeway {

void SplashScreenController::OnCompleted() {
  if (GameData* data = GameData::instance.Get()) data->OnSplashScreenCompleted();
}

}  // namespace Mossbank::Galeway
