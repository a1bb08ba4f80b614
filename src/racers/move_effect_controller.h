/*
 * A component that holds references to the racer's particle effects and boost sound and drives
 * them from the state of the racer's controller. OnFrame gets grounding and speed from the two
 * queries and compares the speed with the constants here. No record of what is playing is kept
 * between frames: that is read back from each effect.
 */
#pragma once
// The racer's ground dust (three intensities by speed) and its boost effects: a ring and a sound
// while boosting on the ground, a ground effect above top speed.

#include "kit/audio/sound_instance.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/particles/particle_system.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class MoveEffectController final : public Engine::Behaviour {
  ENGINE_OBJECT(MoveEffectController, "Mossbank.Galeway.MoveEffectController", Engine::Behaviour)
 public:
  // Both dust thresholds are inclusive and use the scale of CurrentSpeedPercentage, so a speed of
  // exactly 0.5 already starts the second dust.
  static constexpr float kSecondDustSpeed = 0.5f;
  static constexpr float kThirdDustSpeed = 0.8f;
  static constexpr float kGroundBoostSpeed = 1.2f;  // strictly above

  static void DeclareFields(Engine::Fields<MoveEffectController>& f) {
    f.Add("entity", &MoveEffectController::entity)
        .Add("groundParticles1", &MoveEffectController::groundParticles1)
        .Add("groundParticles2", &MoveEffectController::groundParticles2)
        .Add("groundParticles3", &MoveEffectController::groundParticles3)
        .Add("boostParticlesRing", &MoveEffectController::boostParticlesRing)
        .Add("boostParticlesGround", &MoveEffectController::boostParticlesGround)
        .Add("boostSound", &MoveEffectController::boostSound);
  }

  Engine::Ref<Entity> entity;
  // This and the other effect references may be null; OnFrame then skips that effect and still
  // drives the rest.
  Engine::Ref<Engine::ParticleSystem> groundParticles1;
  Engine::Ref<Engine::ParticleSystem> groundParticles2;
  Engine::Ref<Engine::ParticleSystem> groundParticles3;
  Engine::Ref<Engine::ParticleSystem> boostParticlesRing;
  Engine::Ref<Engine::ParticleSystem> boostParticlesGround;
  Engine::Ref<Tellwick::Kit::Core::Audio::SoundInstance> boostSound;

  // Gives 0 when the racer or its controller is missing.
  float CurrentSpeedPercentage() const;
  // True only on ground the motor reports as stable; a missing link gives false.
  bool IsGrounded() const;

  void OnFrame() override;

 private:
  void DeactivateBoostSound();
};

}  // namespace Mossbank::Galeway
