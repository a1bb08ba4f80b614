#pragma once
// A line a frame while a level is set up or raced: the frame, whether the race is on, whether the
// screen is pressed, and the player's racer's position, so a driven window can be checked from
// outside ("frame started pressed x y z").

#include <cstdio>
#include <string>

#include "platform/core/component.h"

namespace GalewayApp {

class PlayerTrace final : public Engine::Behaviour {
  ENGINE_OBJECT(PlayerTrace, "GalewayApp.PlayerTrace", Engine::Behaviour)
 public:
  // After the frame's movement.
  static constexpr int kExecutionOrder = 100;

  ~PlayerTrace() override;
  // Logs an error when the file cannot be made; the trace then stays silent.
  void Open(const std::string& path);
  void OnAfterFrame() override;

 private:
  std::FILE* _file = nullptr;
};

}  // namespace GalewayApp
