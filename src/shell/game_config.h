#pragma once
// The game's configuration asset, loaded by address when the hub is created.

#include "platform/assets/asset.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/placeholders/physics_material.h"

namespace Mossbank::Galeway {

class GameConfig : public Engine::Asset {
  ENGINE_OBJECT(GameConfig, "Mossbank.Galeway.GameConfig", Engine::Asset)
 public:
  Engine::Ref<Engine::PhysicsMaterial> grassMaterial;
  Engine::Ref<Engine::PhysicsMaterial> stoneMaterial;
  Engine::Ref<Engine::PhysicsMaterial> sandMaterial;

  static void DeclareFields(Engine::Fields<GameConfig>& f) {
    f.Add("grassMaterial", &GameConfig::grassMaterial);
    f.Add("stoneMaterial", &GameConfig::stoneMaterial);
    f.Add("sandMaterial", &GameConfig::sandMaterial);
  }

  // Warns, naming the file and field, about a material that is not set: the physics engine's default
  // material stands in for it.
  void OnLoaded() override;
};

}  // namespace Mossbank::Galeway
