/*
 * Plays a pooled sound at the motor's position when the racer's animation events report a
 * footstep. The start hook looks up and fills a pool for each address, then subscribes PlaySound
 * to the event. PlaySound reads the motor's grounding, turns the ground's layer into one of three
 * address lists and picks a random entry. Each pool vector runs parallel to its address list, so
 * one index serves both.
 */
#include "racers/footstep_controller.h"

#include "kit/audio/sound_instance.h"
#include "kit/core/pool/pool_manager.h"
#include "kit/core/utils/utils.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "racers/character_motor_controller.h"
#include "racers/entity_animation_events.h"

namespace Mossbank::Galeway {

Engine::Random& FootstepController::FootstepStream() {
  static Engine::Random stream;
  return stream;
}

// Returns a reference to the member list itself, because PlaySound compares its address to find
// the matching pool vector. A copy would match neither stone nor sand and always select the grass
// pools.
const std::vector<std::string>& FootstepController::SoundsFor(int layer) const {
  using Tellwick::Kit::Core::Utils;
  if (Utils::LayerInMask(layer, stoneLayer)) return stoneSoundAddresses;
  if (Utils::LayerInMask(layer, sandLayer)) return sandSoundAddresses;
  return grassSoundAddresses;
}

void FootstepController::FindPools(const std::vector<std::string>& sounds,
                                   std::vector<Engine::Ref<Tellwick::Kit::Core::Pool>>& pools) {
  pools.clear();
  for (const std::string& address : sounds) {
    Tellwick::Kit::Core::Pool* pool = Tellwick::Kit::Core::PoolManager::Instance()->GetPool(address);
    if (pool != nullptr) pool->Fill(kPooledSteps);
    // A missing pool is stored as null rather than skipped, so entry i still belongs to address i.
    pools.emplace_back(pool);
  }
}

void FootstepController::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  FindPools(grassSoundAddresses, _grassPools);
  FindPools(stoneSoundAddresses, _stonePools);
  FindPools(sandSoundAddresses, _sandPools);
  // The subscription is made once, here: a racer or event component that is not set by now leaves
  // the footsteps silent.
  if (Entity* racer = entity.Get())
    if (auto* events = dynamic_cast<EntityAnimationEvents*>(racer->animationEvents.Get()))
      events->onFootstep.Add(this, &FootstepController::PlaySound);
}

void FootstepController::PlaySound() {
  const Entity* racer = entity.Get();
  const CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  const Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (motor == nullptr) return;
  const Engine::CharacterGroundingReport& ground = motor->GroundingStatus();
  if (!ground.isStableOnGround) return;

  const Engine::Collider* groundCollider = motor->ColliderOf(ground.groundCollider);
  // Ground without a collider counts as layer 0, which still goes through the masks: it means
  // grass only if neither the stone nor the sand mask holds layer 0.
  const int layer = groundCollider ? groundCollider->GetSceneObject()->GetLayer() : 0;
  const std::vector<std::string>& sounds = SoundsFor(layer);
  if (sounds.empty()) return;
  const auto pick = static_cast<std::size_t>(FootstepStream().Range(0, static_cast<int>(sounds.size())));
  const auto& pools = &sounds == &stoneSoundAddresses  ? _stonePools
                      : &sounds == &sandSoundAddresses ? _sandPools
                                                       : _grassPools;
  // The list may have grown since the pools were found: with 2 pools and a pick of 2, the pool is
  // null here and the address is looked up below.
  Tellwick::Kit::Core::Pool* pool = pick < pools.size() ? pools[pick].Get() : nullptr;
  // Addresses set after the racer came alive are found now.
  if (pool == nullptr) pool = Tellwick::Kit::Core::PoolManager::Instance()->GetPool(sounds[pick]);
  auto* sound = pool ? pool->Get<Tellwick::Kit::Core::Audio::SoundInstance>(false, false) : nullptr;
  if (sound == nullptr) return;
  sound->GetTransform()->SetPosition(motor->GetTransform()->GetPosition());
  sound->Play();
}

}  // namespace Mossbank::Galeway
