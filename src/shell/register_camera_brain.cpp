#include "shell/register_camera_brain.h"

#include "platform/core/game_object.h"
#include "shell/game_data.h"

namespace Mossbank::Galeway {

void RegisterCameraBrain::OnEnable() {
  Behaviour::OnEnable();
  if (GameData* data = GameData::instance.Get()) data->cameraBrain = GetComponent<Engine::CameraBrain>();
}

}  // namespace Mossbank::Galeway
