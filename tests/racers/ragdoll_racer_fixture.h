#pragma once
// A racer with the full set the templates carry: Entity, a two-body ragdoll (pelvis and spine, one
// joint), an animation driver stand-in, a follow anchor and, optionally, a pooled smash sound.

#include <vector>

#include "kit/audio/sound_instance.h"
#include "kit/core/ragdoll/ragdoll_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics_scene/joints.h"
#include "platform/physics_scene/physics_scene.h"
#include "platform/physics_scene/rigid_body.h"
#include "racer_fixture.h"
#include "racers/entity.h"
#include "racers/follow_target.h"

namespace Mossbank::Galeway::Testing {

// Stands in for the racer's animation driver: only its enabled state matters here.
class TestAnimator final : public Engine::Behaviour {
  ENGINE_OBJECT(TestAnimator, "Tests.TestAnimator", Engine::Behaviour)
};

class RagdollRacerFixture : public RacerFixture {
 protected:
  static constexpr int kRagdollLayer = 10;

  struct RagdollRacer : Racer {
    Entity* entity = nullptr;
    Kit::Core::RagdollController* ragdoll = nullptr;
    Engine::RigidBody* pelvis = nullptr;
    Engine::RigidBody* spine = nullptr;
    Engine::ConeTwistJoint* joint = nullptr;
    TestAnimator* animator = nullptr;
    FollowTarget* follow = nullptr;
  };

  RagdollRacerFixture() { Engine::Physics::IgnoreLayerCollision(kRacerLayer, kRagdollLayer); }

  // An inactive template holding a sound instance with a one-second clip, as pooled sound templates do.
  Engine::SceneObject* SmashTemplate() {
    auto* smash = Engine::SceneObject::Create("smash");
    smash->SetActive(false);
    smash->AddComponent<Engine::AudioSource>()->clip = LoopClip();
    smash->AddComponent<Tellwick::Kit::Core::Audio::SoundInstance>();
    return smash;
  }

  // One second of silence; kept for the whole run, as a loaded clip outlives every scene.
  static Engine::AudioClip* LoopClip() {
    static Engine::AudioClip* clip = [] {
      auto* made = new Engine::AudioClip();
      made->channels = 1;
      made->frequency = 1000;
      made->samples.assign(1000, 0);
      return made;
    }();
    return clip;
  }

  static Engine::RigidBody* Bone(const char* name, Engine::Transform* parent, Engine::Vector3 localPosition) {
    auto* bone = Engine::SceneObject::Create(name, parent);
    bone->SetLayer(kRagdollLayer);
    bone->GetTransform()->SetLocalPosition(localPosition);
    bone->AddComponent<Engine::BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
    return bone->AddComponent<Engine::RigidBody>();
  }

  RagdollRacer MakeRagdollRacer(Engine::Vector3 position, Engine::SceneObject* smashTemplate = nullptr,
                                Engine::Quaternion rotation = Engine::Quaternion::Identity) {
    RagdollRacer result;
    Racer racer = MakeRacer(position, rotation, [&](Racer& r) {
      Engine::Transform* root = r.object->GetTransform();
      result.pelvis = Bone("pelvis", root, {0.0f, 1.0f, 0.0f});
      result.spine = Bone("spine", result.pelvis->GetTransform(), {0.0f, 0.4f, 0.0f});
      result.joint = result.spine->GetSceneObject()->AddComponent<Engine::ConeTwistJoint>();
      result.joint->connectedBody = result.pelvis;
      result.joint->anchor = {0.0f, -0.2f, 0.0f};
      result.animator = Engine::SceneObject::Create("model", root)->AddComponent<TestAnimator>();

      result.entity = r.object->AddComponent<Entity>();
      result.ragdoll = r.object->AddComponent<Kit::Core::RagdollController>();
      result.ragdoll->baseTransform = root;
      result.ragdoll->animator = result.animator;
      result.ragdoll->rigidbodies = {result.pelvis, result.spine};
      result.ragdoll->Setup();

      auto* anchor = Engine::SceneObject::Create("follow", root);
      anchor->GetTransform()->SetLocalPosition({0.0f, 1.5f, 0.0f});
      result.follow = anchor->AddComponent<FollowTarget>();
      result.follow->entity = result.entity;

      result.entity->cc = r.cc;
      result.entity->rb = result.pelvis;
      result.entity->ragdollController = result.ragdoll;
      result.entity->followTarget = anchor->GetTransform();
      result.entity->crownMount = root;
      result.entity->smashSoundTemplate = smashTemplate;
    });
    static_cast<Racer&>(result) = racer;
    return result;
  }

  // The registered standings entry of a racer.
  std::shared_ptr<EntityLevelData> Register(Entity* entity) {
    auto entry = std::make_shared<EntityLevelData>(entity);
    Level().entityLevelDatas.push_back(entry);
    return entry;
  }
};

}  // namespace Mossbank::Galeway::Testing
