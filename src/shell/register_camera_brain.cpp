/*
 * Hands the camera brain on its own object to the hub; without a hub, enabling publishes nothing.
 */
#include "shell/register_camera_brain.h"

#include "platform/core/scene_object.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void RegisterCameraBrain::OnEnabled() {
  Behaviour::OnEnabled();
  if (GameData* data = GameData::instance.Get()) data->cameraBrain = GetComponent<Engine::CameraBrain>();
}

}  // namespace Mossbank::Galeway
