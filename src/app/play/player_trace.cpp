/*
 * Once opened, writes one line after each frame in which the hub has a level with a player's
 * racer, and skips the other frames. The file stays open for the component's life.
 */
#include "app/play/player_trace.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "race/level_data.h"
#include "racers/entity.h"
#include "shell/game_data.h"

namespace GalewayApp {

PlayerTrace::~PlayerTrace() {
  if (_file) std::fclose(_file);
}

void PlayerTrace::Open(const std::string& path) {
  _file = std::fopen(path.c_str(), "w");
  if (!_file) Engine::Log::Error("The player trace \"{0}\" cannot be written", path);
}

void PlayerTrace::OnAfterFrame() {
  Behaviour::OnAfterFrame();
  const Mossbank::Galeway::GameData* game = Mossbank::Galeway::GameData::instance.Get();
  const Mossbank::Galeway::LevelData* level = game ? game->levelData.get() : nullptr;
  const Mossbank::Galeway::Entity* racer = level ? level->playerEntity() : nullptr;
  // Also covers a trace whose file could not be opened.
  if (!_file || !racer) return;
  const Engine::Vector3 at = racer->GetTransform()->GetPosition();
  std::fprintf(_file, "%lld %d %d %.3f %.3f %.3f\n", static_cast<long long>(Engine::Time::FrameCount()),
               level->levelStarted ? 1 : 0, game->playerInput.z > 0.0f ? 1 : 0, at.x, at.y, at.z);
  // Flushed per line so a reader outside the process sees the frame now, not when the buffer
  // fills.
  std::fflush(_file);
}

}  // namespace GalewayApp
