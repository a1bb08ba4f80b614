#pragma once
// The component that renders the game view through the active virtual camera. It only marks the
// camera object until the camera system drives it.

#include "platform/core/component.h"

namespace Engine {

class CameraBrain : public Behaviour {
  ENGINE_OBJECT(CameraBrain, "Engine.CameraBrain", Behaviour)
};

}  // namespace Engine
