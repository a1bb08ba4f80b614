/*
 * Links the controller, the ragdoll and the standings through two subscriptions made before the
 * first frame. A crash event switches the ragdoll on and reports the failure, while the ragdoll's
 * own change event separately turns movement off or on. Each collaborator is optional, and a
 * missing one skips just its own part.
 */
#include "racers/entity.h"

#include "kit/audio/sound_instance.h"
#include "kit/core/pool/mossbank/pool_manager.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"
#include "platform/motor_scene/kinematic_character_motor.h"
#include "platform/physics_scene/collider.h"
#include "platform/physics_scene/rigid_body.h"
#include "racers/character_motor_controller.h"
#include "racers/race_standings.h"

namespace Mossbank::Galeway {

void Entity::DeclareFields(Engine::Fields<Entity>& f) {
  f.Add("rb", &Entity::rb);
  f.Add("cc", &Entity::cc);
  f.Add("followTarget", &Entity::followTarget);
  f.Add("ragdollController", &Entity::ragdollController);
  f.Add("animationEvents", &Entity::animationEvents);
  f.Add("crownMount", &Entity::crownMount);
  f.Add("smashSoundTemplate", &Entity::smashSoundTemplate);
  f.Add("GliderOpen", &Entity::GliderOpen);
}

void Entity::OnBeforeFirstFrame() {
  Behaviour::OnBeforeFirstFrame();
  if (ragdollController) ragdollController->onRagdollChanged.Add(this, &Entity::OnRagdollChanged);
  if (cc) cc->onCrashed.Add(this, &Entity::OnCrashed);
}

void Entity::OnCrashed() {
  Kit::Core::RagdollController* ragdoll = ragdollController.Get();
  // The ragdoll state doubles as the crashed flag. It is set before the failure is reported, so
  // further hits by a racer already down do not report again.
  if (ragdoll && ragdoll->IsRagdoll()) return;
  if (ragdoll) ragdoll->IsRagdoll(true);

  if (RaceStandings* standings = RaceStandings::Current()) standings->OnEntityFailed(this);

  if (Engine::SceneObject* original = smashSoundTemplate.Get()) {
    auto* sound =
        Kit::Core::PoolManager::Instance()->Get<Tellwick::Kit::Core::Audio::SoundInstance>(original, false);
    if (sound) {
      sound->GetTransform()->SetPosition(GetTransform()->GetPosition());
      sound->Play();
    }
  }
}

void Entity::OnRagdollChanged(bool value) {
  Engine::Log::Info("{0} ragdoll enabled: {1}", GetSceneObject()->GetName(), value);
  if (CharacterMotorController* controller = cc.Get()) {
    if (Engine::KinematicCharacterMotor* motor = controller->Motor.Get()) {
      motor->SetEnabled(!value);
      // The ragdoll bodies stand for the racer now; a capsule left where it crashed would be an
      // invisible wall for everyone running through that spot.
      if (Engine::CapsuleCollider* capsule = motor->Capsule()) capsule->SetEnabled(!value);
    }
    // Disabling also makes the controller's IsBoost() read false, and enabling it again runs
    // OnEnabled, which parks the boost at its end.
    controller->SetEnabled(!value);
  }
}

}  // namespace Mossbank::Galeway
