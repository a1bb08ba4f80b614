/*
 * Checks the three surface materials once the base class has finished its own load step; an empty
 * one costs a warning and does not stop the load.
 */
#include "shell/game_config.h"

#include "platform/log/log.h"

namespace Mossbank::Galeway {

void GameConfig::OnLoaded() {
  Asset::OnLoaded();
  const std::pair<const char*, const Engine::Ref<Engine::PhysicsMaterial>*> materials[] = {
      {"grassMaterial", &grassMaterial}, {"stoneMaterial", &stoneMaterial}, {"sandMaterial", &sandMaterial}};
  for (const auto& [name, material] : materials)
    if (!*material)
      Engine::Log::Warning(this, "{0}: fields.{1} is not set; the default physics material is used",
                           Address(), name);
}

}  // namespace Mossbank::Galeway
