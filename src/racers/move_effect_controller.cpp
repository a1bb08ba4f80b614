/*
 * Each frame reads grounding, boost and speed from the racer's controller and settles the effects
 * in one of three cases: boosting on the ground, running on the ground, or off it. Start and Stop
 * leave an effect alone when it is already in the wanted state, so the same case can repeat for
 * many frames without restarting anything. A missing racer, controller or motor counts as being
 * off the ground.
 */
#include "racers/move_effect_controller.h"

#include "platform/core/scene_object.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "racers/character_motor_controller.h"

namespace Mossbank::Galeway {

namespace {

// Starts and stops act only on a change, children included.
void Start(Engine::ParticleSystem* effect) {
  if (effect && !effect->IsPlaying()) effect->Play(true);
}

void Stop(Engine::ParticleSystem* effect) {
  if (effect && effect->IsPlaying()) effect->Stop(true);
}

void PlayWhile(Engine::ParticleSystem* effect, bool on) { on ? Start(effect) : Stop(effect); }

}  // namespace

float MoveEffectController::CurrentSpeedPercentage() const {
  const Entity* racer = entity.Get();
  const CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  return controller ? controller->CurrentSpeedPercentage() : 0.0f;
}

bool MoveEffectController::IsGrounded() const {
  const Entity* racer = entity.Get();
  const CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  const Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  return motor && motor->GroundingStatus().isStableOnGround;
}

void MoveEffectController::DeactivateBoostSound() {
  Tellwick::Kit::Core::Audio::SoundInstance* sound = boostSound.Get();
  if (sound && sound->IsPlaying()) sound->GetSceneObject()->SetActive(false);
}

void MoveEffectController::OnFrame() {
  Behaviour::OnFrame();
  const Entity* racer = entity.Get();
  const CharacterMotorController* controller = racer ? racer->cc.Get() : nullptr;
  const bool grounded = IsGrounded();
  const bool boosting = controller && controller->IsBoost();
  const float speed = CurrentSpeedPercentage();

  // A boost in the air falls through to the last case, so the ring and the sound stop until the
  // racer is on stable ground again.
  if (grounded && boosting) {
    Start(boostParticlesRing.Get());
    if (Tellwick::Kit::Core::Audio::SoundInstance* sound = boostSound.Get(); sound && !sound->IsPlaying())
      sound->Play();
    Stop(groundParticles1.Get());
    Stop(groundParticles2.Get());
    Stop(groundParticles3.Get());
  } else if (grounded) {
    Stop(boostParticlesRing.Get());
    DeactivateBoostSound();
    Start(groundParticles1.Get());
    // At speed 0.6 the first two dust effects play and the third is stopped; at 0.8 all three
    // play.
    PlayWhile(groundParticles2.Get(), speed >= kSecondDustSpeed);
    PlayWhile(groundParticles3.Get(), speed >= kThirdDustSpeed);
  } else {
    Stop(boostParticlesRing.Get());
    DeactivateBoostSound();
    Stop(boostParticlesGround.Get());
    Stop(groundParticles1.Get());
    Stop(groundParticles2.Get());
    Stop(groundParticles3.Get());
  }
  // Decided after the cases because it depends on speed and not on the boost: at 1.3 on the ground
  // it plays in either grounded case, and at exactly 1.2 it stops.
  PlayWhile(boostParticlesGround.Get(), grounded && speed > kGroundBoostSpeed);
}

}  // namespace Mossbank::Galeway
