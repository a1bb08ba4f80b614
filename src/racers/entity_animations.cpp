/*
 * Reads the racer's motor each frame and fades to one of three clips, testing for air before
 * speed. FadeTo finds the clip's state through StateOf and leaves a clip that already plays alone.
 * Ragdoll changes arrive by event: OnRagdollChanged stops playback, and OnFrame then does nothing
 * until the ragdoll ends.
 */
#include "racers/entity_animations.h"

#include <algorithm>

#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "racers/character_motor_controller.h"

namespace Mossbank::Galeway {

// With a full-speed rate of 1.5 and half of top speed this gives 0.5 + (1.5 - 0.5) * 0.5 = 1.0.
float EntityAnimations::RunSpeed(float moveSpeedAnimationSpeed, float speedPercentage) {
  return kStandstillRunSpeed +
         (moveSpeedAnimationSpeed - kStandstillRunSpeed) * std::clamp(speedPercentage, 0.0f, 1.0f);
}

void EntityAnimations::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (Entity* racer = entity.Get())
    if (Kit::Core::RagdollController* ragdoll = racer->ragdollController.Get())
      ragdoll->onRagdollChanged.Add(this, &EntityAnimations::OnRagdollChanged);
}

void EntityAnimations::OnRagdollChanged(bool value) {
  // The end of a ragdoll needs no work here, because the next OnFrame picks a clip again.
  if (!value) return;
  if (Engine::AnimationPlayer* player = animationPlayer.Get()) player->StopAll();
}

std::string_view EntityAnimations::StateOf(const Engine::AnimationClip* clip) const {
  if (clip == nullptr) return {};
  for (const Engine::AnimationState& state : animationPlayer->states)
    if (state.clip.Get() == clip) return state.name;
  return {};
}

// Does nothing for a null clip or one without a state, so the current animation carries on.
void EntityAnimations::FadeTo(const Engine::AnimationClip* clip, float duration) {
  if (animationPlayer->IsPlaying(clip)) return;
  const std::string_view state = StateOf(clip);
  if (!state.empty()) animationPlayer->CrossFade(state, duration);
}

void EntityAnimations::OnFrame() {
  Behaviour::OnFrame();
  Entity* racer = entity.Get();
  if (racer == nullptr || animationPlayer.Get() == nullptr) return;
  if (const Kit::Core::RagdollController* ragdoll = racer->ragdollController.Get();
      ragdoll && ragdoll->IsRagdoll())
    return;
  const CharacterMotorController* controller = racer->cc.Get();
  const Engine::KinematicCharacterMotor* motor = controller ? controller->Motor.Get() : nullptr;
  if (motor == nullptr) return;

  if (!motor->GroundingStatus().isStableOnGround) {
    FadeTo(fly.Get(), kAirFade);
    return;
  }
  // The limit is squared: 0.5 means a speed of about 0.71.
  if (motor->BaseVelocity().SqrMagnitude() < kIdleSqrSpeed) {
    FadeTo(idle.Get(), kGroundFade);
    return;
  }
  FadeTo(move.Get(), kGroundFade);
  const std::string_view current = animationPlayer->CurrentState();
  if (!current.empty())
    animationPlayer->SetStateSpeed(current,
                                   RunSpeed(moveSpeedAnimationSpeed, controller->CurrentSpeedPercentage()));
}

}  // namespace Mossbank::Galeway
