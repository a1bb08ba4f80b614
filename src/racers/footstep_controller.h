#pragma once
// A footstep sound where the racer's foot lands, chosen by the ground's layer: stone over sand over
// grass. Steps in the air are silent.

#include <string>
#include <vector>

#include "kit/core/pool/pool.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"
#include "platform/math/random.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class FootstepController final : public Engine::Behaviour {
  ENGINE_OBJECT(FootstepController, "Mossbank.Galeway.FootstepController", Engine::Behaviour)
 public:
  static void DeclareFields(Engine::Fields<FootstepController>& f) {
    f.Add("entity", &FootstepController::entity)
        .Add("grassLayer", &FootstepController::grassLayer)
        .Add("stoneLayer", &FootstepController::stoneLayer)
        .Add("sandLayer", &FootstepController::sandLayer)
        .Add("grassSoundAddresses", &FootstepController::grassSoundAddresses)
        .Add("stoneSoundAddresses", &FootstepController::stoneSoundAddresses)
        .Add("sandSoundAddresses", &FootstepController::sandSoundAddresses);
  }

  Engine::Ref<Entity> entity;
  Engine::LayerMask grassLayer;  // documents the default set; never consulted
  Engine::LayerMask stoneLayer;
  Engine::LayerMask sandLayer;
  // Addresses of sound instance templates, loaded when the racer comes alive.
  std::vector<std::string> grassSoundAddresses;
  std::vector<std::string> stoneSoundAddresses;
  std::vector<std::string> sandSoundAddresses;

  // Sounds made ready in each footstep pool when the racer comes alive: racers on the same ground
  // share them, so steps reuse these rather than cloning mid-race.
  static constexpr int kPooledSteps = 12;

  // The pick comes from a stream of its own, so footsteps never shift the race's draws.
  static Engine::Random& FootstepStream();

  // The set for a ground layer: stone wins over sand, anything else is grass.
  const std::vector<std::string>& SoundsFor(int layer) const;

  void OnBeforeFirstFrame() override;
  void PlaySound();

 private:
  // Each address's pool, found when the racer comes alive: resolving an address costs heap work.
  std::vector<Engine::Ref<Tellwick::Kit::Core::Pool>> _grassPools;
  std::vector<Engine::Ref<Tellwick::Kit::Core::Pool>> _stonePools;
  std::vector<Engine::Ref<Tellwick::Kit::Core::Pool>> _sandPools;
  static void FindPools(const std::vector<std::string>& sounds,
                        std::vector<Engine::Ref<Tellwick::Kit::Core::Pool>>& pools);
};

}  // namespace Mossbank::Galeway
