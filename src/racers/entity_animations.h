#pragma once
// Picks the racer's body animation from its motion each frame: idle while standing, run on the
// ground (faster with the racer's speed), fly in the air. A crashed racer's animation stops and the
// ragdoll owns the bones until the racer is revived.

#include <string_view>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "racers/entity.h"

namespace Mossbank::Galeway {

class EntityAnimations final : public Engine::Behaviour {
  ENGINE_OBJECT(EntityAnimations, "Mossbank.Galeway.EntityAnimations", Engine::Behaviour)
 public:
  // Below this squared ground speed a racer stands.
  static constexpr float kIdleSqrSpeed = 0.5f;
  static constexpr float kGroundFade = 0.2f;
  static constexpr float kAirFade = 0.5f;
  static constexpr float kStandstillRunSpeed = 0.5f;

  static void DeclareFields(Engine::Fields<EntityAnimations>& f) {
    f.Add("entity", &EntityAnimations::entity)
        .Add("animationPlayer", &EntityAnimations::animationPlayer)
        .Add("idle", &EntityAnimations::idle)
        .Add("move", &EntityAnimations::move)
        .Add("fly", &EntityAnimations::fly)
        .Add("moveSpeedAnimationSpeed", &EntityAnimations::moveSpeedAnimationSpeed);
  }

  Engine::Ref<Entity> entity;
  Engine::Ref<Engine::AnimationPlayer> animationPlayer;
  Engine::Ref<Engine::AnimationClip> idle;
  Engine::Ref<Engine::AnimationClip> move;
  Engine::Ref<Engine::AnimationClip> fly;
  float moveSpeedAnimationSpeed = 1.0f;  // run clip speed at full speed

  // The run clip's playback speed at a share of top speed (clamped to 0..1).
  static float RunSpeed(float moveSpeedAnimationSpeed, float speedPercentage);

  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnRagdollChanged(bool value);

 private:
  // The player's state that plays clip; empty when none does.
  std::string_view StateOf(const Engine::AnimationClip* clip) const;
  void FadeTo(const Engine::AnimationClip* clip, float duration);
};

}  // namespace Mossbank::Galeway
